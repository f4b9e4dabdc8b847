#pragma once

#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CILinearToSRGBToneCurve": the sRGB encoding curve applied to the working-space values, as if
// linear light were taken for encoded values; the picture brightens, most in the shadows.
struct LinearToSrgbToneCurveParams {};

EffectImage apply(const EffectImage& input, const LinearToSrgbToneCurveParams& params);

}  // namespace drawlume::effects
