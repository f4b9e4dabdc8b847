#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "engine/user_look.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// Side of a user look's thumbnail, in pixels.
inline constexpr int kUserLookThumbnailSide = 256;

// The thumbnail of `look`: `sample` through the look at Standard detail, finish included, drawn
// into a square of kUserLookThumbnailSide. Read from `file` when it was made before; otherwise made
// and kept there, in place of the look's thumbnails of older files (a cache that cannot be written
// only costs the next caller the work again). The reason when the look fails. Never throws.
std::expected<ImagePtr, std::string> userLookThumbnail(const UserLook& look, const ImagePtr& sample,
                                                       const std::filesystem::path& file,
                                                       const ml::BundleLocator& locator);

}  // namespace drawlume
