#pragma once

#include "engine/detail_level.h"
#include "engine/user_look.h"
#include "filters/look_render.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// A user look drawn from `photo` at `detail` (drawUserLook), then the monochrome finish when the
// look asks for it. The reason instead when there is no photo or a step fails. Never throws.
RenderedLook renderUserLook(const UserLook& look, const ImagePtr& photo, DetailLevel detail,
                            const ml::BundleLocator& locator);

}  // namespace drawlume
