/*
 * Inverts through a look stage with the identity mix and one tone shape, lift 1 and gain 0, for
 * all three channels.
 */
#include "platform/effects/builtin/color_invert.h"

#include "platform/effects/look.h"

namespace drawlume::effects {

EffectImage apply(const EffectImage& input, const ColorInvertParams&) {
  const ToneShape inverted{.lift = 1, .gain = 0};
  return input.appending(makeLookStage({kIdentityMix, {inverted, inverted, inverted}}));
}

}  // namespace drawlume::effects
