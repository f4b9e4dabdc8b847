#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/effects/effect_image.h"

namespace drawlume {

// One built-in effect: its published name, a title a person reads, and how it runs with every
// parameter at its default.
struct BuiltinEffect {
  std::string_view name;
  std::string_view title;
  std::optional<EffectImage> (*applyDefaults)(const EffectImage& input);
};

// The sixteen built-in effects in catalogue order: the one list that filters by name, tests and
// benchmarks iterate.
std::span<const BuiltinEffect> builtinEffects();

// The effect published under `name`, letter case included; null for any other name.
const BuiltinEffect* findBuiltinEffect(std::string_view name);

}  // namespace drawlume
