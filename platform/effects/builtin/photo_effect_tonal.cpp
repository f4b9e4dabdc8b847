/*
 * Joins a weighted grey mix with one tone shape used three times, so the channels stay equal after
 * toning.
 */
#include "platform/effects/builtin/photo_effect_tonal.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const PhotoEffectTonalParams& params) {
  return input.appending(
      makeLookStage({greyMix(params.channelWeights), {params.tone, params.tone, params.tone}}));
}

}  // namespace drawlume::effects
