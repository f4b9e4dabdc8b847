#pragma once

#include <memory>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/orientation.h"
#include "platform/imaging/pixel_buffer.h"

namespace drawlume {

// A picture as the program passes it around: pixels, a scale (pixels per point) and the
// orientation in which the stored pixels are shown. The pixels come either from a shared immutable
// bitmap or from a wrapped pixel buffer whose memory is read only when the image is drawn.
class Image {
 public:
  Image(std::shared_ptr<const Bitmap> bitmap, double scale = 1.0,
        Orientation orientation = Orientation::Up);
  // Wraps a pixel buffer without copying: scale 1, upright.
  explicit Image(std::shared_ptr<PixelBuffer> buffer);

  // Size in points as displayed (width and height trade places for quarter-turn orientations).
  Size size() const;
  double scale() const { return scale_; }
  Orientation orientation() const { return orientation_; }
  // Width and height of the stored pixels, before the orientation is applied.
  int storedWidth() const;
  int storedHeight() const;
  // True when every pixel is known to be fully opaque (pixel buffers have no alpha at all).
  bool isOpaque() const { return buffer_ || bitmap_->isOpaque(); }

  // The stored pixels as a bitmap. A buffer-backed image copies its pixels now; none if the
  // buffer cannot be locked.
  std::shared_ptr<const Bitmap> bitmap() const;
  // The stored pixels in BGRA without a copy where possible; empty if they cannot be read.
  // Valid while this image lives.
  cv::Mat storedPixels() const;

 private:
  std::shared_ptr<const Bitmap> bitmap_;
  std::shared_ptr<PixelBuffer> buffer_;
  double scale_ = 1.0;
  Orientation orientation_ = Orientation::Up;
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace drawlume
