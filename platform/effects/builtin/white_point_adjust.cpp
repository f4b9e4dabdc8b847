#include "platform/effects/builtin/white_point_adjust.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const WhitePointAdjustParams& params) {
  // Scaling light channel by channel is what a change of illuminant does to a scene.
  const auto white = workingValues(params.color);
  return input.appending(makeColorStage([white](Rgba p) {
    return Rgba{p.r * white[0], p.g * white[1], p.b * white[2], p.a};
  }));
}

}  // namespace drawlume::effects
