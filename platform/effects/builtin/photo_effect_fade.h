#pragma once

#include "platform/effects/effect_image.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectFade": a washed-out print; blacks lifted to grey, colour drained.
struct PhotoEffectFadeParams {
  double saturation = 0.6;
  ToneShape tone{.lift = 0.14, .gain = 0.96};
};

EffectImage apply(const EffectImage& input, const PhotoEffectFadeParams& params);

}  // namespace drawlume::effects
