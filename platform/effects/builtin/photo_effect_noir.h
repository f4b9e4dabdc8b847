#pragma once

#include <array>

#include "platform/effects/effect_image.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

// "CIPhotoEffectNoir": hard black and white with deep blacks, as film pushed in development. The
// grey leans on red a little, as behind a light red filter, which darkens skies.
struct PhotoEffectNoirParams {
  std::array<double, 3> channelWeights{0.32, 0.60, 0.08};
  ToneShape tone{.blackPoint = 0.07, .whitePoint = 0.96, .gamma = 0.95, .contrast = 6.0};
};

EffectImage apply(const EffectImage& input, const PhotoEffectNoirParams& params);

}  // namespace drawlume::effects
