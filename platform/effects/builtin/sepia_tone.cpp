#include "platform/effects/builtin/sepia_tone.h"

#include "platform/effects/look.h"

namespace drawlume::effects {

namespace {

// The customary sepia mix, applied to light.
constexpr ChannelMix kSepiaMix{{{0.393, 0.769, 0.189}, {0.349, 0.686, 0.168}, {0.272, 0.534, 0.131}}};

}  // namespace

EffectImage apply(const EffectImage& input, const SepiaToneParams& params) {
  Look look;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      look.mix[row][column] = params.intensity * kSepiaMix[row][column] +
                              (1 - params.intensity) * kIdentityMix[row][column];
    }
  }
  return input.appending(makeLookStage(look));
}

}  // namespace drawlume::effects
