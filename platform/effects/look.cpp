/*
 * Turns a look into one colour stage that carries the same calculation in three forms: a
 * table-driven row function over float planes, an exact function for one pixel, and a shape
 * describing the mix and curves. All three mix the light first and then take each channel through
 * its tone curve, so a change to one form has to be made in the others too.
 */
#include "platform/effects/look.h"

#include <algorithm>

#include "platform/effects/tone_curve.h"
#include "platform/effects/working_space.h"

namespace drawlume {

namespace {

// What a look's curve does to light: through perceptual values and the grader's shape, back to light.
double toneLight(double light, const ToneShape& shape) {
  // The mix can leave 0 … 1, so the light is clamped before it is encoded.
  return decodeSrgb(shapeTone(encodeSrgb(std::clamp(light, 0.0, 1.0)), shape));
}

void mixRow(const std::array<float, 9>& m, float* __restrict r, float* __restrict g,
            float* __restrict b, int count) {
  for (int i = 0; i < count; ++i) {
    // Copied first because the planes are overwritten in place; otherwise green would be mixed
    // from the new red.
    const float red = r[i];
    const float green = g[i];
    const float blue = b[i];
    r[i] = m[0] * red + m[1] * green + m[2] * blue;
    g[i] = m[3] * red + m[4] * green + m[5] * blue;
    b[i] = m[6] * red + m[7] * green + m[8] * blue;
  }
}

}  // namespace

ChannelMix saturationMix(double saturation) {
  ChannelMix mix{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Each row sums to 1, which keeps greys unchanged. At saturation 1.5 the red row is 1.3937,
      // -0.3576, -0.0361.
      mix[row][column] = (1 - saturation) * kLumaWeights[column] + (row == column ? saturation : 0);
    }
  }
  return mix;
}

ChannelMix greyMix(const std::array<double, 3>& weights) { return {weights, weights, weights}; }

ColorStage makeLookStage(const Look& look) {
  const auto curve = [&look](int channel) {
    return ToneCurve::sampled(
        [shape = look.tones[channel]](double light) { return toneLight(light, shape); });
  };
  std::array<float, 9> m{};
  for (int i = 0; i < 9; ++i) m[i] = static_cast<float>(look.mix[i / 3][i % 3]);

  ColorStage stage;
  // The matrix and tables are captured by value, so the stage does not depend on `look` staying
  // alive.
  stage.row = [m, red = curve(0), green = curve(1), blue = curve(2)](const PixelRow& row) {
    mixRow(m, row.r, row.g, row.b, row.count);
    red.applyToRow(row.r, row.count);
    green.applyToRow(row.g, row.count);
    blue.applyToRow(row.b, row.count);
  };
  stage.pixel = [look](Rgba p, float, float) {
    const auto mixed = [&look, &p](int c) {
      return look.mix[c][0] * p.r + look.mix[c][1] * p.g + look.mix[c][2] * p.b;
    };
    return Rgba{static_cast<float>(toneLight(mixed(0), look.tones[0])),
                static_cast<float>(toneLight(mixed(1), look.tones[1])),
                static_cast<float>(toneLight(mixed(2), look.tones[2])), p.a};
  };
  const auto sameShape = [](const ToneShape& a, const ToneShape& b) {
    return a.blackPoint == b.blackPoint && a.whitePoint == b.whitePoint && a.gamma == b.gamma &&
           a.contrast == b.contrast && a.lift == b.lift && a.gain == b.gain;
  };
  StageShape& shape = stage.shape.emplace();
  // An exact comparison is enough here: saturationMix(1) yields precisely the identity.
  shape.input = look.mix == kIdentityMix ? StageShape::Input::PerChannel : StageShape::Input::Mix;
  shape.mix = look.mix;
  shape.curve = [tones = look.tones](int channel, double light) {
    return toneLight(light, tones[channel]);
  };
  shape.sameCurve = sameShape(look.tones[0], look.tones[1]) && sameShape(look.tones[1], look.tones[2]);
  return stage;
}

}  // namespace drawlume
