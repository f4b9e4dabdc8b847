#pragma once

#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CIColorInvert": the negative. Inverted as seen (255 − value per channel), so mid-grey stays
// mid-grey; alpha is kept.
struct ColorInvertParams {};

EffectImage apply(const EffectImage& input, const ColorInvertParams& params);

}  // namespace drawlume::effects
