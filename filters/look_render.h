#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "engine/catalogue.h"
#include "engine/detail_level.h"
#include "engine/render_control.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// The two tabs whose looks a model draws.
enum class ModelLook { Sketch, Color };

using RenderedLook = std::expected<ImagePtr, std::string>;

// The steps that make a model look. The strict steps fail the look whenever one of them fails; the
// editor puts its forgiving forms in their place. Each may run on any thread.
struct LookSteps {
  // The look's model drawn from the photo at a detail level, stopped and told of progress by the
  // control.
  std::function<RenderedLook(const ImagePtr& photo, SketchStyle, DetailLevel,
                             const RenderControl&)>
      sketch;
  std::function<RenderedLook(const ImagePtr& photo, NewColorStyle, DetailLevel,
                             const RenderControl&)>
      color;
  // The monochrome finish of a drawn sketch.
  std::function<RenderedLook(const ImagePtr& drawn)> finish;

  // The engine's render forms with the models `locator` finds, and FiltersHelper::renderNoir.
  static LookSteps strict(const ml::BundleLocator& locator);
};

// Row `index` of the tab `kind` drawn from `photo` at `detail`: the look's model, then the
// monochrome finish for the sketch looks marked for it. The reason instead when the row is no
// look, there is no photo or a step fails, kRenderCancelled when `control` stopped it. Never
// throws.
RenderedLook renderLook(ModelLook kind, std::int64_t index, const ImagePtr& photo,
                        DetailLevel detail, const LookSteps& steps,
                        const RenderControl& control = {});

}  // namespace drawlume
