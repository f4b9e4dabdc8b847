#pragma once

#include "platform/effects/color.h"
#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CIColorClamp": every channel held between a floor and a ceiling, given as sRGB-encoded values
// as the user sees them. The defaults give a matte print: no black below 10 % and no white above
// 88 %. Alpha is left alone.
struct ColorClampParams {
  Color minComponents{0.10, 0.10, 0.10};
  Color maxComponents{0.88, 0.88, 0.88};
};

EffectImage apply(const EffectImage& input, const ColorClampParams& params);

}  // namespace drawlume::effects
