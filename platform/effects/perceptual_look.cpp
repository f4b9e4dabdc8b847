/*
 * Builds a stage that mixes channels on perceptual values instead of on light. Each channel is
 * encoded through one shared curve, the 3 × 3 mix runs on the encoded values, and a curve per
 * channel then shapes the result and returns it to light.
 */
#include "platform/effects/perceptual_look.h"

#include "platform/effects/tone_curve.h"
#include "platform/effects/working_space.h"

namespace drawlume {

ChannelMix saturationMix(double saturation) {
  ChannelMix mix{};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      mix[row][column] = (1 - saturation) * kLumaWeights[column] + (row == column ? saturation : 0);
    }
  }
  return mix;
}

ChannelMix greyMix(const std::array<double, 3>& weights) { return {weights, weights, weights}; }

ColorStage makeLookStage(const PerceptualLook& look) {
  const ToneCurve encode = ToneCurve::sampled(encodeSrgb);
  const auto toneBack = [&look](int channel) {
    // The mixed value is already perceptual, so nothing is encoded here; sampling the shape and
    // the decoding as one function saves a separate decoding step per channel.
    return ToneCurve::sampled(
        [shape = look.tones[channel]](double x) { return decodeSrgb(shapeTone(x, shape)); });
  };
  std::array<float, 9> m{};
  for (int i = 0; i < 9; ++i) m[i] = static_cast<float>(look.mix[i / 3][i % 3]);
  return makeColorStage([encode, red = toneBack(0), green = toneBack(1), blue = toneBack(2),
                         m](Rgba pixel) {
    const float r = encode(pixel.r);
    const float g = encode(pixel.g);
    const float b = encode(pixel.b);
    return Rgba{red(m[0] * r + m[1] * g + m[2] * b), green(m[3] * r + m[4] * g + m[5] * b),
                blue(m[6] * r + m[7] * g + m[8] * b), pixel.a};
  });
}

}  // namespace drawlume
