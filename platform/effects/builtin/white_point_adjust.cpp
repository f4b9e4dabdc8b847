#include "platform/effects/builtin/white_point_adjust.h"

#include <utility>

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const WhitePointAdjustParams& params) {
  // Scaling light channel by channel is what a change of illuminant does to a scene.
  const auto white = workingValues(params.color);
  ColorStage stage = makeColorStage([white](Rgba p) {
    return Rgba{p.r * white[0], p.g * white[1], p.b * white[2], p.a};
  });
  stage.shape.emplace();
  stage.shape->curve = [white](int channel, double light) {
    return static_cast<double>(static_cast<float>(light) * white[channel]);
  };
  return input.appending(std::move(stage));
}

}  // namespace drawlume::effects
