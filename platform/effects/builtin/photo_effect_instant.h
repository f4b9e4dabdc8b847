#pragma once

#include <array>

#include "platform/effects/effect_image.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectInstant": faded warm instant film. Milky, slightly cool shadows, creamy highlights,
// quiet colour.
struct PhotoEffectInstantParams {
  double saturation = 0.75;
  std::array<ToneShape, 3> tones{
      ToneShape{.gamma = 1.06, .contrast = 1.0, .lift = 0.08, .gain = 0.99},
      ToneShape{.gamma = 1.04, .contrast = 1.0, .lift = 0.09, .gain = 0.95},
      ToneShape{.gamma = 1.0, .contrast = 1.0, .lift = 0.10, .gain = 0.82},
  };
};

EffectImage apply(const EffectImage& input, const PhotoEffectInstantParams& params);

}  // namespace drawlume::effects
