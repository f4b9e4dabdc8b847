/*
 * Expands the effect list into a constant table whose rows pair a published name and title with a
 * function that runs the effect at its defaults. One accessor exposes the whole table in list
 * order and the other searches it by name. Both hand out static storage, so callers may keep the
 * results and must not free them.
 */
#include "platform/effects/builtin_effects.h"

#include <algorithm>

#include "platform/effects/builtin/color_clamp.h"
#include "platform/effects/builtin/color_cube.h"
#include "platform/effects/builtin/color_invert.h"
#include "platform/effects/builtin/linear_to_srgb_tone_curve.h"
#include "platform/effects/builtin/maximum_component.h"
#include "platform/effects/builtin/minimum_component.h"
#include "platform/effects/builtin/photo_effect_chrome.h"
#include "platform/effects/builtin/photo_effect_fade.h"
#include "platform/effects/builtin/photo_effect_instant.h"
#include "platform/effects/builtin/photo_effect_mono.h"
#include "platform/effects/builtin/photo_effect_noir.h"
#include "platform/effects/builtin/photo_effect_process.h"
#include "platform/effects/builtin/photo_effect_tonal.h"
#include "platform/effects/builtin/photo_effect_transfer.h"
#include "platform/effects/builtin/sepia_tone.h"
#include "platform/effects/builtin/white_point_adjust.h"
#include "platform/effects/builtin_effect_list.h"

namespace drawlume {

namespace {

// Gives the differing `apply` overloads one signature for the table's function pointer: a plain
// image is wrapped in the optional, while a result that is already optional, as from the colour
// cube, keeps its empty state.
template <class Params>
std::optional<EffectImage> withDefaults(const EffectImage& input) {
  return effects::apply(input, Params{});
}

#define DRAWLUME_EFFECT_ROW(name, Params, title) \
  BuiltinEffect{#name, title, &withDefaults<effects::Params>},
constexpr BuiltinEffect kEffects[] = {DRAWLUME_BUILTIN_EFFECTS(DRAWLUME_EFFECT_ROW)};
#undef DRAWLUME_EFFECT_ROW

}  // namespace

std::span<const BuiltinEffect> builtinEffects() { return kEffects; }

const BuiltinEffect* findBuiltinEffect(std::string_view name) {
  const auto* found = std::find_if(std::begin(kEffects), std::end(kEffects),
                                   [name](const BuiltinEffect& effect) { return effect.name == name; });
  return found == std::end(kEffects) ? nullptr : found;
}

}  // namespace drawlume
