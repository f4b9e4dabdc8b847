#include "cli/render.h"

#include "engine/buffer_conversions.h"
#include "engine/catalogue.h"
#include "filters/filters_helper.h"
#include "filters/look_render.h"
#include "filters/user_look_render.h"
#include "filters/version_filter.h"

namespace drawlume::cli {

namespace {

using Rendered = std::expected<ImagePtr, std::string>;

// The editor's look without its fallbacks: a model that fails fails the look.
Rendered renderStyle(const Look& look, const ImagePtr& photo, DetailLevel detail,
                     const ml::BundleLocator& locator, const RenderControl& control) {
  const ModelLook kind = look.kind == LookKind::Color ? ModelLook::Color : ModelLook::Sketch;
  return drawlume::renderLook(kind, look.index, photo, detail, LookSteps::strict(locator),
                              control);
}

// Filters keep the photo's scale and orientation flag; drawing at scale 1 turns the result into
// upright pixels of the photo's point size, like every other look. A result that is already that
// is handed on as it is, sparing a copy of the whole picture.
Rendered upright(const ImagePtr& image) {
  if (image->scale() == 1.0 && image->orientation() == Orientation::Up) return image;
  return renderRedrawnImage(*image, image->size(), 1.0);
}

}  // namespace

std::expected<ImagePtr, std::string> renderLook(const Look& look, const ImagePtr& photo,
                                                const ml::BundleLocator& locator,
                                                DetailLevel detail, const RenderControl& control) {
  switch (look.kind) {
    case LookKind::Sketch:
    case LookKind::Color:
      return renderStyle(look, photo, detail, locator, control);
    case LookKind::Filter: {
      const Rendered filtered =
          FiltersHelper::renderFilter(*fromRawValue<FilterTypes>(look.index), photo);
      return filtered ? upright(*filtered) : filtered;
    }
    case LookKind::Version:
      return renderVersionFilter(look.index, *photo);
    case LookKind::Noir:
      return FiltersHelper::renderNoir(*photo);
    case LookKind::Mine:
      if (!look.user) break;
      return renderUserLook(*look.user, photo, detail, locator);
  }
  return std::unexpected(std::string("unknown look"));
}

}  // namespace drawlume::cli
