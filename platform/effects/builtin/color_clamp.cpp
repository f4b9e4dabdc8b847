#include "platform/effects/builtin/color_clamp.h"

#include <algorithm>

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const ColorClampParams& params) {
  // Encoding is monotonic, so clamping light to the decoded bounds clamps what is seen.
  const auto low = workingValues(params.minComponents);
  const auto high = workingValues(params.maxComponents);
  return input.appending(makeColorStage([low, high](Rgba p) {
    return Rgba{std::min(std::max(p.r, low[0]), high[0]), std::min(std::max(p.g, low[1]), high[1]),
                std::min(std::max(p.b, low[2]), high[2]), p.a};
  }));
}

}  // namespace drawlume::effects
