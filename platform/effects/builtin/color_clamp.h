#pragma once

#include "platform/effects/color.h"
#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CIColorClamp": every channel held between a floor and a ceiling, given as sRGB-encoded values
// as the user sees them. The defaults give a matte print: no black below 15 and no white above 235
// of 255. Alpha is left alone.
struct ColorClampParams {
  Color minComponents{0.06, 0.06, 0.06};
  Color maxComponents{0.92, 0.92, 0.92};
};

EffectImage apply(const EffectImage& input, const ColorClampParams& params);

}  // namespace drawlume::effects
