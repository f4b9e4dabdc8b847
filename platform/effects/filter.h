#pragma once

#include <optional>
#include <string_view>

#include "platform/effects/builtin_effects.h"
#include "platform/effects/effect_image.h"

namespace drawlume {

// The key under which a filter takes its input image.
inline constexpr std::string_view kInputImageKey = "inputImage";

// A built-in effect by name, every parameter at its default: the only value it takes is the input
// image. One object serves one use.
class Filter {
 public:
  // None for a name no built-in effect has.
  static std::optional<Filter> named(std::string_view name);

  std::string_view name() const { return effect_->name; }
  // Sets the value under `key`; false, and nothing set, for a key the filter does not have.
  bool setValue(EffectImage value, std::string_view key);
  // The filtered picture; none without an input image or when the effect cannot run.
  std::optional<EffectImage> outputImage() const;

 private:
  explicit Filter(const BuiltinEffect& effect) : effect_(&effect) {}

  const BuiltinEffect* effect_;
  std::optional<EffectImage> input_;
};

}  // namespace drawlume
