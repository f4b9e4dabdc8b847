#pragma once

#include <array>

#include "platform/effects/effect_image.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectProcess": a cool cross-processed look. Red gets a hard curve and loses its top,
// blue is lifted in the shadows, so shadows go cyan-blue and skin keeps a little warmth.
struct PhotoEffectProcessParams {
  double saturation = 1.05;
  std::array<ToneShape, 3> tones{
      ToneShape{.gamma = 0.95, .contrast = 4.0, .gain = 0.90},
      ToneShape{.gamma = 1.05, .contrast = 2.5, .lift = 0.03},
      ToneShape{.contrast = 1.0, .lift = 0.12, .gain = 0.96},
  };
};

EffectImage apply(const EffectImage& input, const PhotoEffectProcessParams& params);

}  // namespace drawlume::effects
