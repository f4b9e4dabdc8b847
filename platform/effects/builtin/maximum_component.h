#pragma once

#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CIMaximumComponent": each pixel becomes the grey of its largest channel, a bright, airy black
// and white.
struct MaximumComponentParams {};

EffectImage apply(const EffectImage& input, const MaximumComponentParams& params);

}  // namespace drawlume::effects
