/*
 * Greys pixels by their smallest channel: (0.2, 0.7, 0.4) becomes 0.2 in all three, with alpha
 * passed through.
 */
#include "platform/effects/builtin/minimum_component.h"

#include <algorithm>

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const MinimumComponentParams&) {
  return input.appending(makeColorStage([](Rgba p) {
    const float m = std::min({p.r, p.g, p.b});
    return Rgba{m, m, m, p.a};
  }));
}

}  // namespace drawlume::effects
