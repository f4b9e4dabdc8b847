/*
 * Blends both the channel mix and the tone shapes from neutral to a full sepia print by the
 * intensity, then appends them as one look stage.
 */
#include "platform/effects/builtin/sepia_tone.h"

#include <array>

#include "platform/effects/look.h"

namespace drawlume::effects {

namespace {

// A toned print: the grey of the light, shadows warmed to dark brown and highlights to cream.
constexpr std::array<ToneShape, 3> kSepiaTones{
    ToneShape{.gamma = 1.2},
    ToneShape{.gamma = 0.95, .gain = 0.88},
    ToneShape{.gamma = 0.8, .gain = 0.62},
};

double towards(double from, double to, double amount) { return from + (to - from) * amount; }

}  // namespace

EffectImage apply(const EffectImage& input, const SepiaToneParams& params) {
  const double amount = params.intensity;
  Look look;
  const ChannelMix grey = greyMix(kLumaWeights);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // At intensity 0 this is the identity row, at 1 the grey row, and between them colour drains
      // in proportion.
      look.mix[row][column] = towards(kIdentityMix[row][column], grey[row][column], amount);
    }
    // Neutral gamma and gain are 1, so at intensity 0.5 red's gamma is 1.1 and blue's gain 0.81.
    look.tones[row] = ToneShape{.gamma = towards(1, kSepiaTones[row].gamma, amount),
                                .gain = towards(1, kSepiaTones[row].gain, amount)};
  }
  return input.appending(makeLookStage(look));
}

}  // namespace drawlume::effects
