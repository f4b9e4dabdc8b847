#include "platform/effects/builtin/maximum_component.h"

#include <algorithm>

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const MaximumComponentParams&) {
  return input.appending(makeColorStage([](Rgba p) {
    const float m = std::max({p.r, p.g, p.b});
    return Rgba{m, m, m, p.a};
  }));
}

}  // namespace drawlume::effects
