/*
 * Makes one look stage from a saturation mix and three tone shapes, whose unequal gains warm the
 * highlights.
 */
#include "platform/effects/builtin/photo_effect_transfer.h"

#include "platform/effects/look.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const PhotoEffectTransferParams& params) {
  return input.appending(makeLookStage({saturationMix(params.saturation), params.tones}));
}

}  // namespace drawlume::effects
