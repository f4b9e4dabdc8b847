#pragma once

#include <optional>

#include "platform/effects/effect_image.h"
#include "platform/imaging/image.h"

namespace drawlume {

// The version kernel's output for `input` at `level` 1 … 5 (edges in version_levels.h): a soft
// black-and-white threshold, alpha 1 everywhere, upright as the picture is displayed (an input made
// from an Image remembers that Image's orientation, and the version turns its pixels
// accordingly). None for a level outside 1 … 5.
std::optional<EffectImage> versionImage(int level, const EffectImage& input);

// The version rendered: scale 1, upright. Null for a level outside 1 … 5 or when the picture
// cannot be rendered.
ImagePtr applyVersionFilter(int level, const EffectImage& input);

// The same, with the filter input made from `image`; null when its pixels cannot be read.
ImagePtr applyVersionFilter(int level, const Image& image);

}  // namespace drawlume
