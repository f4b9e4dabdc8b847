#pragma once

#include <array>

#include "platform/effects/effect_image.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectTransfer": a warm vintage print. Colours a little quieter, shadows lifted into a
// soft brown, highlights yellowed as on aged paper.
struct PhotoEffectTransferParams {
  double saturation = 0.85;
  std::array<ToneShape, 3> tones{
      ToneShape{.gamma = 1.08, .contrast = 2.5, .lift = 0.06, .gain = 1.0},
      ToneShape{.gamma = 1.02, .contrast = 2.5, .lift = 0.04, .gain = 0.95},
      ToneShape{.gamma = 0.95, .contrast = 2.5, .lift = 0.06, .gain = 0.82},
  };
};

EffectImage apply(const EffectImage& input, const PhotoEffectTransferParams& params);

}  // namespace drawlume::effects
