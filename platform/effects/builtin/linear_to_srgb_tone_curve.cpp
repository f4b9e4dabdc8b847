#include "platform/effects/builtin/linear_to_srgb_tone_curve.h"

#include "platform/effects/tone_curve.h"
#include "platform/effects/working_space.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const LinearToSrgbToneCurveParams&) {
  return input.appending(makeColorStage([curve = ToneCurve::sampled(encodeSrgb)](Rgba p) {
    return Rgba{curve(p.r), curve(p.g), curve(p.b), p.a};
  }));
}

}  // namespace drawlume::effects
