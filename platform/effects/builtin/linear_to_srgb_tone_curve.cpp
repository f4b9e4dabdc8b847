/*
 * Builds one stage that puts the sRGB encoding curve on red, green and blue in three forms: a
 * sampled table for rows, direct arithmetic for single pixels, and a shape for the fast renderer.
 */
#include "platform/effects/builtin/linear_to_srgb_tone_curve.h"

#include <algorithm>

#include "platform/effects/tone_curve.h"
#include "platform/effects/working_space.h"

namespace drawlume::effects {

namespace {

// Clamping first holds light outside 0 … 1 at the curve's ends, so 1.5 encodes as 1.
double encodeClamped(double value) { return encodeSrgb(std::clamp(value, 0.0, 1.0)); }

}  // namespace

EffectImage apply(const EffectImage& input, const LinearToSrgbToneCurveParams&) {
  ColorStage stage;
  stage.row = [curve = ToneCurve::sampled(encodeClamped)](const PixelRow& row) {
    curve.applyToRow(row.r, row.count);
    curve.applyToRow(row.g, row.count);
    curve.applyToRow(row.b, row.count);
  };
  stage.pixel = [](Rgba p, float, float) {
    return Rgba{static_cast<float>(encodeClamped(p.r)), static_cast<float>(encodeClamped(p.g)),
                static_cast<float>(encodeClamped(p.b)), p.a};
  };
  stage.shape.emplace();
  stage.shape->curve = [](int, double light) { return encodeClamped(light); };
  stage.shape->sameCurve = true;
  return input.appending(std::move(stage));
}

}  // namespace drawlume::effects
