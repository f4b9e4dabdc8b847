#pragma once

#include <expected>
#include <string>

#include "cli/looks.h"
#include "engine/detail_level.h"
#include "engine/render_control.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume::cli {

// What the editor would show for `look` applied to `photo`, sketch and colour looks drawn at
// `detail`: the photo's point size at scale 1, upright. Fails with the reason when any part of
// the look cannot be made (a model that cannot be loaded or run, a filter, version or finish that
// cannot be rendered, memory that runs out) rather than hand back a picture without it. Never
// throws. Sketch and colour looks at High and Full report each finished tile to `control`.
std::expected<ImagePtr, std::string> renderLook(const Look& look, const ImagePtr& photo,
                                                const ml::BundleLocator& locator,
                                                DetailLevel detail = DetailLevel::Standard,
                                                const RenderControl& control = {});

}  // namespace drawlume::cli
