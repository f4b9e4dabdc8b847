/*
 * Makes one look stage from a weighted grey mix and a tone shape repeated per channel, which adds
 * no tint.
 */
#include "platform/effects/builtin/photo_effect_mono.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const PhotoEffectMonoParams& params) {
  return input.appending(
      makeLookStage({greyMix(params.channelWeights), {params.tone, params.tone, params.tone}}));
}

}  // namespace drawlume::effects
