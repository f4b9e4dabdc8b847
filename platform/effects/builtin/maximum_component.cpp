/*
 * Greys pixels by their largest channel, as a kernel and as a table shape.
 */
#include "platform/effects/builtin/maximum_component.h"

#include <algorithm>
#include <utility>

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const MaximumComponentParams&) {
  ColorStage stage = makeColorStage([](Rgba p) {
    const float m = std::max({p.r, p.g, p.b});
    return Rgba{m, m, m, p.a};
  });
  stage.shape.emplace();
  // No curve is set, so light (0.2, 0.7, 0.4) comes out as 0.7 in each channel.
  stage.shape->input = StageShape::Input::Maximum;
  stage.shape->sameCurve = true;
  return input.appending(std::move(stage));
}

}  // namespace drawlume::effects
