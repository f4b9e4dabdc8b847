#pragma once

#include <array>

#include "platform/effects/effect_image.h"
#include "platform/effects/look.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectMono": plain, soft black and white; slightly lifted blacks and dimmed whites.
struct PhotoEffectMonoParams {
  std::array<double, 3> channelWeights = kLumaWeights;
  ToneShape tone{.lift = 0.04, .gain = 0.96};
};

EffectImage apply(const EffectImage& input, const PhotoEffectMonoParams& params);

}  // namespace drawlume::effects
