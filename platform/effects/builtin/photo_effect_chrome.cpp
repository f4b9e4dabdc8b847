/*
 * Joins a saturation mix and one tone shape, repeated for red, green and blue, in a single look
 * stage.
 */
#include "platform/effects/builtin/photo_effect_chrome.h"

#include "platform/effects/look.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const PhotoEffectChromeParams& params) {
  return input.appending(
      makeLookStage({saturationMix(params.saturation), {params.tone, params.tone, params.tone}}));
}

}  // namespace drawlume::effects
