/*
 * Binds the editor's operations to the real engine and filter functions. The look operations also
 * pass on the model locator, which their callers never see, while the filters, the finish and the
 * versions need none.
 */
#include "editor/editor_effects.h"

#include "filters/filters_helper.h"
#include "filters/user_look_render.h"
#include "filters/version_filter.h"

namespace drawlume {

// Each look lambda captures its own copy of `locator`, since the returned effects may outlive the
// argument, a temporary by default.
EditorEffects EditorEffects::standard(const ml::BundleLocator& locator) {
  return {
      .applySketchStyle =
          [locator](const Image& working, SketchStyle style,
                    const std::function<void(ImagePtr)>& done, double width, double height) {
            // The drawlume:: prefix is needed: inside this struct the bare name finds the member
            // of the same name. EditorSession passes the full photo's width and height here, not
            // those of the working copy.
            drawlume::applySketchStyle(working, style, done, width, height, locator);
          },
      .applyColorStyle =
          [locator](NewColorStyle style, const Image& working, ColorStyleDelegate& editor,
                    double width, double height) {
            drawlume::applyColorStyle(style, working, editor, width, height, locator);
          },
      .applyFilter = &FiltersHelper::applyFilter,
      .applyNoir = &FiltersHelper::applyNoir,
      .applyVersionFilter = [](int level, const EffectImage& input) {
        return drawlume::applyVersionFilter(level, input);
      },
      .applyDetailedSketchStyle =
          [locator](const Image& photo, SketchStyle style, DetailLevel detail,
                    const std::function<void(ImagePtr)>& done, const RenderControl& control) {
            // The DetailLevel argument selects the overload that takes a RenderControl instead of
            // a width and height.
            drawlume::applySketchStyle(photo, style, detail, done, locator, control);
          },
      .applyDetailedColorStyle =
          [locator](NewColorStyle style, const Image& photo, DetailLevel detail,
                    ColorStyleDelegate& editor, const RenderControl& control) {
            drawlume::applyColorStyle(style, photo, detail, editor, locator, control);
          },
      .applyUserLook =
          [locator](const UserLook& look, const ImagePtr& photo, DetailLevel detail) {
            return renderUserLook(look, photo, detail, locator);
          },
  };
}

}  // namespace drawlume
