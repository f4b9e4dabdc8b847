/*
 * Makes one look stage from the grey mix of the given weights; repeating a single tone shape keeps
 * the result neutral.
 */
#include "platform/effects/builtin/photo_effect_noir.h"

#include "platform/effects/look.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const PhotoEffectNoirParams& params) {
  return input.appending(
      makeLookStage({greyMix(params.channelWeights), {params.tone, params.tone, params.tone}}));
}

}  // namespace drawlume::effects
