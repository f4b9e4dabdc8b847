#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/effects/color_stage.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/image.h"
#include "platform/imaging/orientation.h"

namespace drawlume {

// A picture as effects pass it along: stored pixels plus the per-pixel stages still to run over
// them. Nothing is computed until a renderer evaluates the whole chain in one pass. Cheap to copy;
// the pixels are shared and never written.
class EffectImage {
 public:
  // The stored pixels of `image`; the extent is their rectangle and the image's orientation is
  // remembered, not applied. None when the pixels cannot be read (a pixel buffer's are copied, and
  // memory may run out).
  static std::optional<EffectImage> fromImage(const Image& image);
  // `bitmap` must not be null. Upright, extent = the bitmap's rectangle.
  static EffectImage fromBitmap(std::shared_ptr<const Bitmap> bitmap);

  // The rectangle this picture covers, in stored pixels, origin top-left.
  PixelRect extent() const { return extent_; }
  // How the picture it was made from is displayed; Up for a bitmap.
  Orientation orientation() const { return orientation_; }
  // The same picture with its pixels turned as `orientation()` says, so row 0 is the top as seen.
  // Stages are per-pixel and commute with the turn; position-dependent stages see the turned frame.
  // A turn copies the pixels: the reason instead when memory runs out.
  std::expected<EffectImage, std::string> upright() const;

  // This picture followed by `stage`, covering `extent`, which must lie inside `extent()`.
  EffectImage appending(ColorStage stage, PixelRect extent) const;
  EffectImage appending(ColorStage stage) const { return appending(std::move(stage), extent_); }

  // True when every pixel inside the extent is known to be opaque.
  bool isOpaque() const { return opaque_; }

  // For the renderers.
  const cv::Mat& sourcePixels() const { return source_->pixels(); }
  const std::vector<ColorStage>& stages() const { return stages_; }

 private:
  EffectImage(std::shared_ptr<const Bitmap> source, Orientation orientation);

  std::shared_ptr<const Bitmap> source_;
  PixelRect extent_;
  Orientation orientation_;
  std::vector<ColorStage> stages_;
  bool opaque_;
};

// True when `inner` lies inside `outer`.
bool containsRect(PixelRect outer, PixelRect inner);

}  // namespace drawlume
