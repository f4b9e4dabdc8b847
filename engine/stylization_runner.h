#pragma once

#include <functional>

#include "engine/catalogue.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// Receives the outcome of a colour look: the final image, or null when the look's model failed.
class ColorStyleDelegate {
 public:
  virtual ~ColorStyleDelegate() = default;
  virtual void colorStyleFinished(ImagePtr image) = 0;
};

// Applies a sketch look to the editor's working copy, synchronously on the calling thread: the
// style model, then the enhancement model at 256 × 256, then a redraw at the full-size photo's
// point size at scale 1. Calls `completion` exactly once, always with an image: when the style
// model fails the working copy goes through the remaining steps in its place.
void applySketchStyle(const Image& workingImage, SketchStyle style,
                      const std::function<void(ImagePtr)>& completion, double fullWidth,
                      double fullHeight,
                      const ml::BundleLocator& locator = ml::BundleLocator::standard());

// The same pipeline for a colour look; reports exactly once to `editor`, with null when the
// style model fails.
void applyColorStyle(NewColorStyle style, const Image& workingImage, ColorStyleDelegate& editor,
                     double fullWidth, double fullHeight,
                     const ml::BundleLocator& locator = ml::BundleLocator::standard());

}  // namespace drawlume
