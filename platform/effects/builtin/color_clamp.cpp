#include "platform/effects/builtin/color_clamp.h"

#include <algorithm>
#include <utility>

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const ColorClampParams& params) {
  // Encoding is monotonic, so clamping light to the decoded bounds clamps what is seen.
  const auto low = workingValues(params.minComponents);
  const auto high = workingValues(params.maxComponents);
  ColorStage stage = makeColorStage([low, high](Rgba p) {
    return Rgba{std::min(std::max(p.r, low[0]), high[0]), std::min(std::max(p.g, low[1]), high[1]),
                std::min(std::max(p.b, low[2]), high[2]), p.a};
  });
  stage.shape.emplace();
  stage.shape->curve = [low, high](int channel, double light) {
    return std::min(std::max(light, double{low[channel]}), double{high[channel]});
  };
  return input.appending(std::move(stage));
}

}  // namespace drawlume::effects
