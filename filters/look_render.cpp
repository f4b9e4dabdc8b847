/*
 * Draws one row of the sketch or colour tab by turning its index into a style and running the
 * matching steps on the photo. The steps are passed in as functions, so the order of work stays
 * the same whichever forms a caller supplies.
 */
#include "filters/look_render.h"

#include <optional>

#include "engine/stylization_runner.h"
#include "filters/filters_helper.h"

namespace drawlume {

// Each function holds its own copy of the locator, so the steps stay usable after the caller's
// locator is gone.
LookSteps LookSteps::strict(const ml::BundleLocator& locator) {
  return {
      .sketch =
          [locator](const ImagePtr& photo, SketchStyle style, DetailLevel detail,
                    const RenderControl& control) {
            return renderSketchStyle(*photo, style, detail, locator, control);
          },
      .color =
          [locator](const ImagePtr& photo, NewColorStyle style, DetailLevel detail,
                    const RenderControl& control) {
            return renderColorStyle(style, *photo, detail, locator, control);
          },
      .finish = [](const ImagePtr& drawn) { return FiltersHelper::renderNoir(*drawn); },
  };
}

RenderedLook renderLook(ModelLook kind, std::int64_t index, const ImagePtr& photo,
                        DetailLevel detail, const LookSteps& steps, const RenderControl& control) {
  if (!photo) return std::unexpected(std::string("no photo"));
  if (kind == ModelLook::Color) {
    // An index that matches no style ends here, before any model is run.
    const std::optional<NewColorStyle> style = fromRawValue<NewColorStyle>(index);
    if (!style) return std::unexpected(std::string("unknown look"));
    return steps.color(photo, *style, detail, control);
  }
  const std::optional<SketchStyle> style = fromRawValue<SketchStyle>(index);
  if (!style) return std::unexpected(std::string("unknown look"));
  RenderedLook drawn = steps.sketch(photo, *style, detail, control);
  if (!drawn || !needsMonochromeFinish(*style)) return drawn;
  // The finish is given no control, so this is the last point at which a cancelled render can stop
  // before it.
  if (control.shouldStop()) return std::unexpected(std::string(kRenderCancelled));
  return steps.finish(*drawn);
}

}  // namespace drawlume
