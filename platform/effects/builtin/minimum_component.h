#pragma once

#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CIMinimumComponent": each pixel becomes the grey of its smallest channel, so colours go dark in
// proportion to how saturated they are.
struct MinimumComponentParams {};

EffectImage apply(const EffectImage& input, const MinimumComponentParams& params);

}  // namespace drawlume::effects
