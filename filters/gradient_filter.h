#pragma once

#include <optional>

#include "platform/effects/color.h"
#include "platform/effects/effect_image.h"

namespace drawlume {

// Paints a vertical two-colour gradient over the area of its input image: the start colour along
// the bottom row, the end colour along the top row, blended in the working space (linear light)
// between. The input's pixels are never read; the input only fixes the area. The colours are
// sRGB-encoded as a user picks them, so the bottom row renders as (216, 232, 146) and the top row
// as (0, 112, 201); the middle row is the blend of light, a little brighter than the blend of the
// 8-bit values.
struct GradientFilter {
  std::optional<EffectImage> inputImage;
  Color startColor{216 / 255.0, 232 / 255.0, 146 / 255.0};
  Color endColor{0, 112 / 255.0, 201 / 255.0};

  // Computed on every read: none without an input image. If the kernel were rejected this prints
  // "Failed to create kernel" and yields none.
  std::optional<EffectImage> outputImage() const;
};

}  // namespace drawlume
