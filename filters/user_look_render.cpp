/*
 * Draws the look first and then, for a monochrome look, passes the result through the noir finish;
 * a failed drawing is returned before it is dereferenced.
 */
#include "filters/user_look_render.h"

#include "engine/user_look_drawing.h"
#include "filters/filters_helper.h"

namespace drawlume {

RenderedLook renderUserLook(const UserLook& look, const ImagePtr& photo, DetailLevel detail,
                            const ml::BundleLocator& locator) {
  if (!photo) return std::unexpected(std::string("no photo"));
  RenderedLook drawn = drawUserLook(look, *photo, detail, locator);
  if (!drawn || !look.monochrome) return drawn;
  return FiltersHelper::renderNoir(**drawn);
}

}  // namespace drawlume
