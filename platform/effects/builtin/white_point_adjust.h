#pragma once

#include "platform/effects/color.h"
#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CIWhitePointAdjust": white is mapped to `color` and every colour follows in proportion, as a
// change of the light. The default is the warm white of late-afternoon sun.
struct WhitePointAdjustParams {
  Color color{1.0, 0.93, 0.80};
};

EffectImage apply(const EffectImage& input, const WhitePointAdjustParams& params);

}  // namespace drawlume::effects
