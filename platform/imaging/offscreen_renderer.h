#pragma once

#include <functional>

#include "platform/imaging/drawing.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/image.h"

namespace drawlume {

// Renders drawing actions into a fresh transparent bitmap of `size` points at `scale` and hands
// the result back as an image of that size and scale.
class OffscreenRenderer {
 public:
  OffscreenRenderer(Size size, double scale);

  // Pixel size of the canvas: size × scale, rounded, at least 1 × 1.
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

  ImagePtr image(const std::function<void(const BitmapContext&)>& actions) const;

 private:
  double scale_;
  int pixelWidth_;
  int pixelHeight_;
};

}  // namespace drawlume
