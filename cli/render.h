#pragma once

#include <expected>
#include <string>

#include "cli/looks.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume::cli {

// What the editor would show for `look` applied to `photo`: the photo's point size at scale 1,
// upright. Fails with a reason when a model the look needs cannot be used.
std::expected<ImagePtr, std::string> renderLook(const Look& look, const ImagePtr& photo,
                                                const ml::BundleLocator& locator);

}  // namespace drawlume::cli
