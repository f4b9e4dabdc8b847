#pragma once

#include <functional>

#include "engine/catalogue.h"
#include "engine/detail_level.h"
#include "engine/user_look.h"
#include "engine/stylization_runner.h"
#include "filters/look_render.h"
#include "platform/effects/effect_image.h"
#include "platform/imaging/image.h"

namespace drawlume {

// The operations the editor applies, gathered so a test can put a failing one in place of the
// real one. Every operation may run on a background thread.
struct EditorEffects {
  std::function<void(const Image&, SketchStyle, const std::function<void(ImagePtr)>&, double,
                     double)>
      applySketchStyle;
  std::function<void(NewColorStyle, const Image&, ColorStyleDelegate&, double, double)>
      applyColorStyle;
  std::function<ImagePtr(FilterTypes, const ImagePtr&)> applyFilter;
  std::function<ImagePtr(const Image&)> applyNoir;
  std::function<ImagePtr(int, const EffectImage&)> applyVersionFilter;
  // The looks at High and Full detail, drawn from the full-size photo rather than the working copy.
  // They stop, reporting null, when the control says so, and report their finished tiles to it.
  std::function<void(const Image&, SketchStyle, DetailLevel, const std::function<void(ImagePtr)>&,
                     const RenderControl&)>
      applyDetailedSketchStyle;
  std::function<void(NewColorStyle, const Image&, DetailLevel, ColorStyleDelegate&,
                     const RenderControl&)>
      applyDetailedColorStyle;
  // A look of the user's own drawn from the full-size photo at a detail level, finish included.
  std::function<RenderedLook(const UserLook&, const ImagePtr&, DetailLevel)> applyUserLook;

  // The engine's looks with the models `locator` finds (the installed ones by default), the
  // filters, the finish and the versions.
  static EditorEffects standard(const ml::BundleLocator& locator = ml::BundleLocator::standard());
};

}  // namespace drawlume
