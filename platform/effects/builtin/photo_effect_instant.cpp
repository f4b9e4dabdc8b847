/*
 * Joins a saturation mix and a separate tone shape per channel in one look stage; the differing
 * shapes tint greys.
 */
#include "platform/effects/builtin/photo_effect_instant.h"

#include "platform/effects/look.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const PhotoEffectInstantParams& params) {
  return input.appending(makeLookStage({saturationMix(params.saturation), params.tones}));
}

}  // namespace drawlume::effects
