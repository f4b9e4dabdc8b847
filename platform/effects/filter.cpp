/*
 * Looks up a built-in effect by name, holds one input picture for it and applies the effect's
 * defaults anew each time the output is asked for.
 */
#include "platform/effects/filter.h"

#include <utility>

namespace drawlume {

std::optional<Filter> Filter::named(std::string_view name) {
  const BuiltinEffect* effect = findBuiltinEffect(name);
  if (!effect) return std::nullopt;
  return Filter(*effect);
}

bool Filter::setValue(EffectImage value, std::string_view key) {
  if (key != kInputImageKey) return false;
  input_ = std::move(value);
  return true;
}

std::optional<EffectImage> Filter::outputImage() const {
  if (!input_) return std::nullopt;
  return effect_->applyDefaults(*input_);
}

}  // namespace drawlume
