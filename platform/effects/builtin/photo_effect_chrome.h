#pragma once

#include "platform/effects/effect_image.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectChrome": punchy slide film; rich colour and a firm curve.
struct PhotoEffectChromeParams {
  double saturation = 1.2;
  ToneShape tone{.contrast = 3.5};
};

EffectImage apply(const EffectImage& input, const PhotoEffectChromeParams& params);

}  // namespace drawlume::effects
