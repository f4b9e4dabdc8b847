#pragma once

#include <array>

#include "platform/effects/effect_image.h"
#include "platform/effects/look.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectTonal": black and white with a full tonal range and firm mid-tone contrast.
struct PhotoEffectTonalParams {
  std::array<double, 3> channelWeights = kLumaWeights;
  ToneShape tone{.blackPoint = 0.02, .whitePoint = 0.98, .contrast = 3.5};
};

EffectImage apply(const EffectImage& input, const PhotoEffectTonalParams& params);

}  // namespace drawlume::effects
