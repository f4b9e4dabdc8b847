#pragma once

#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CISepiaTone": shades of brown, as a toned print; `intensity` 0 leaves the picture, 1 is full.
struct SepiaToneParams {
  double intensity = 1.0;
};

EffectImage apply(const EffectImage& input, const SepiaToneParams& params);

}  // namespace drawlume::effects
