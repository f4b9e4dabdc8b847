#pragma once

#include <expected>
#include <optional>
#include <string>

#include "platform/effects/effect_image.h"
#include "platform/imaging/image.h"

namespace drawlume {

// The version kernel's output for `input` at `level` 1 … 5 (edges in version_levels.h): a soft
// black-and-white threshold, alpha 1 everywhere, upright as the picture is displayed (an input made
// from an Image remembers that Image's orientation, and the version turns its pixels
// accordingly). None for a level outside 1 … 5 or when memory for the turned copy runs out.
std::optional<EffectImage> versionImage(int level, const EffectImage& input);

// The version rendered: scale 1, upright. The reason instead for a level outside 1 … 5 or when the
// picture cannot be rendered (memory runs out); never throws.
std::expected<ImagePtr, std::string> renderVersionFilter(int level, const EffectImage& input);
// The same, null instead of the reason.
ImagePtr applyVersionFilter(int level, const EffectImage& input);

// The same two, with the filter input made from `image`, which fail too when its pixels cannot be
// read.
std::expected<ImagePtr, std::string> renderVersionFilter(int level, const Image& image);
ImagePtr applyVersionFilter(int level, const Image& image);

}  // namespace drawlume
