#pragma once

#include <array>

#include "platform/effects/effect_image.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectInstant": faded warm instant film. Milky shadows, creamy highlights, quiet colour.
struct PhotoEffectInstantParams {
  double saturation = 0.8;
  std::array<ToneShape, 3> tones{
      ToneShape{.gamma = 1.06, .contrast = 2.0, .lift = 0.09, .gain = 0.99},
      ToneShape{.gamma = 1.04, .contrast = 2.0, .lift = 0.07, .gain = 0.95},
      ToneShape{.gamma = 0.98, .contrast = 2.0, .lift = 0.08, .gain = 0.84},
  };
};

EffectImage apply(const EffectImage& input, const PhotoEffectInstantParams& params);

}  // namespace drawlume::effects
