#pragma once

#include <expected>
#include <functional>
#include <string>

#include "engine/catalogue.h"
#include "engine/detail_level.h"
#include "engine/render_control.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// Receives the outcome of a colour look: the final image, or null when the look's model failed.
class ColorStyleDelegate {
 public:
  virtual ~ColorStyleDelegate() = default;
  virtual void colorStyleFinished(ImagePtr image) = 0;
};

// Runs a sketch look on the editor's working copy, synchronously on the calling thread: the style
// model, then the enhancement model at 256 × 256, then a redraw at the full-size photo's point
// size at scale 1. The reason instead when either model cannot be loaded or run, or memory runs
// out: the result always has every step's work. Never throws.
std::expected<ImagePtr, std::string> renderSketchStyle(
    const Image& workingImage, SketchStyle style, double fullWidth, double fullHeight,
    const ml::BundleLocator& locator = ml::BundleLocator::standard());

// The same for a colour look.
std::expected<ImagePtr, std::string> renderColorStyle(
    NewColorStyle style, const Image& workingImage, double fullWidth, double fullHeight,
    const ml::BundleLocator& locator = ml::BundleLocator::standard());

// The editor's form of renderSketchStyle, which carries on past a failing model. Calls
// `completion` exactly once, with an image unless memory runs out: when the style model fails the
// working copy goes through the remaining steps in its place, when the enhancement model fails the
// reduced picture does.
void applySketchStyle(const Image& workingImage, SketchStyle style,
                      const std::function<void(ImagePtr)>& completion, double fullWidth,
                      double fullHeight,
                      const ml::BundleLocator& locator = ml::BundleLocator::standard());

// The editor's form of renderColorStyle; reports exactly once to `editor`, with null when the
// style model fails or memory runs out. An enhancement model that fails is skipped as above; one
// that cannot be loaded is also reported on the console.
void applyColorStyle(NewColorStyle style, const Image& workingImage, ColorStyleDelegate& editor,
                     double fullWidth, double fullHeight,
                     const ml::BundleLocator& locator = ml::BundleLocator::standard());

// The looks drawn from the full-size photo at a detail level. At Standard these make the photo's
// 512 × 512 working copy and take the road above, so their results equal it; High and Full draw
// the look from the photo itself. The result has the photo's point size at scale 1, upright (the
// photo's orientation applied). The reason instead when a model cannot be loaded or run, or
// memory runs out, and kRenderCancelled when `control` stopped the drawing (asked between tiles
// and between model runs; tiles are reported to it). Never throw.
std::expected<ImagePtr, std::string> renderSketchStyle(
    const Image& photo, SketchStyle style, DetailLevel detail,
    const ml::BundleLocator& locator = ml::BundleLocator::standard(),
    const RenderControl& control = {});
std::expected<ImagePtr, std::string> renderColorStyle(
    NewColorStyle style, const Image& photo, DetailLevel detail,
    const ml::BundleLocator& locator = ml::BundleLocator::standard(),
    const RenderControl& control = {});

// The editor's forms at a detail level, with the fallbacks of applySketchStyle and
// applyColorStyle above: the sketch path carries on without a failing model (the photo takes the
// style model's place), the colour path reports null when its style model fails. A drawing that
// `control` stopped reports null.
void applySketchStyle(const Image& photo, SketchStyle style, DetailLevel detail,
                      const std::function<void(ImagePtr)>& completion,
                      const ml::BundleLocator& locator = ml::BundleLocator::standard(),
                      const RenderControl& control = {});
void applyColorStyle(NewColorStyle style, const Image& photo, DetailLevel detail,
                     ColorStyleDelegate& editor,
                     const ml::BundleLocator& locator = ml::BundleLocator::standard(),
                     const RenderControl& control = {});

}  // namespace drawlume
