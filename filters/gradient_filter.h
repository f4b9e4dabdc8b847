#pragma once

#include <optional>

#include "platform/effects/color.h"
#include "platform/effects/effect_image.h"

namespace drawlume {

// Paints a vertical two-colour gradient over the area of its input image: the start colour at the
// bottom edge, the end colour at the top edge, blended in the working space (linear light)
// between, sampled at pixel centres. The input's pixels are never read; the input only fixes the
// area. The colours are sRGB-encoded as a user picks them. Over 50 rows the bottom row shows
// (215, 231, 147) and the top row (20, 114, 201): light blends evenly, and the 1 % of the start
// colour's red light left in the top row still reads as 20 of 255. The middle row is lighter
// than the average of the 8-bit values.
struct GradientFilter {
  std::optional<EffectImage> inputImage;
  Color startColor{216 / 255.0, 232 / 255.0, 146 / 255.0};
  Color endColor{0, 112 / 255.0, 201 / 255.0};

  // Computed on every read: none without an input image. If the kernel were rejected this prints
  // "Failed to create kernel" and yields none.
  std::optional<EffectImage> outputImage() const;
};

}  // namespace drawlume
