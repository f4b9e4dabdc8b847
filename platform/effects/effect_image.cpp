/*
 * Describes a picture as shared source pixels, a rectangle within them, an orientation and a list
 * of colour stages. Adding a stage or turning the picture upright returns a new value and leaves
 * the old one as it was. Adding a stage does no pixel work, whereas turning makes a new bitmap and
 * moves the rectangle to match.
 */
#include "platform/effects/effect_image.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/imaging/render_guard.h"

namespace drawlume {

namespace {

// Corners lie between pixels and run from 0 to the full width, so mirroring is width - x, without
// a further minus 1.
struct Point {
  int x;
  int y;
};

// Where a corner of a `width` × `height` picture lands once the picture is turned upright.
Point turnedCorner(Point p, int width, int height, Orientation orientation) {
  switch (orientation) {
    case Orientation::Up:
      return p;
    case Orientation::UpMirrored:
      return {width - p.x, p.y};
    case Orientation::Down:
      return {width - p.x, height - p.y};
    case Orientation::DownMirrored:
      return {p.x, height - p.y};
    case Orientation::LeftMirrored:
      return {p.y, p.x};
    case Orientation::Right:
      return {height - p.y, p.x};
    case Orientation::RightMirrored:
      return {height - p.y, width - p.x};
    case Orientation::Left:
      return {p.y, width - p.x};
  }
  return p;
}

PixelRect turnedRect(PixelRect rect, int width, int height, Orientation orientation) {
  const Point a = turnedCorner({rect.x, rect.y}, width, height, orientation);
  const Point b =
      turnedCorner({rect.x + rect.width, rect.y + rect.height}, width, height, orientation);
  // Turning can swap which corner is top left. In a 4 × 3 picture turned Right, a 2 × 1 rectangle
  // at (1, 0) gets corners (3, 1) and (2, 3), so it becomes 1 × 2 at (2, 1).
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

}  // namespace

bool containsRect(PixelRect outer, PixelRect inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The later initialisers read `source_` because the parameter has been moved from; the bitmap must
// not be null.
EffectImage::EffectImage(std::shared_ptr<const Bitmap> source, Orientation orientation)
    : source_(std::move(source)),
      extent_{0, 0, source_->width(), source_->height()},
      orientation_(orientation),
      opaque_(source_->isOpaque()) {}

std::optional<EffectImage> EffectImage::fromImage(const Image& image) {
  using Pixels = std::expected<std::shared_ptr<const Bitmap>, std::string>;
  const Pixels bitmap = guardRender([&image]() -> Pixels { return image.bitmap(); });
  if (!bitmap || !*bitmap) return std::nullopt;
  return EffectImage(*bitmap, image.orientation());
}

EffectImage EffectImage::fromBitmap(std::shared_ptr<const Bitmap> bitmap) {
  assert(bitmap);
  return EffectImage(std::move(bitmap), Orientation::Up);
}

std::expected<EffectImage, std::string> EffectImage::upright() const {
  if (orientation_ == Orientation::Up) return *this;
  return guardRender([this]() -> std::expected<EffectImage, std::string> {
    EffectImage turned = *this;
    turned.source_ = std::make_shared<const Bitmap>(applyOrientation(sourcePixels(), orientation_),
                                                    source_->isOpaque());
    // `turned.source_` is already replaced, so this object's own bitmap supplies the size from
    // before the turn.
    turned.extent_ = turnedRect(extent_, source_->width(), source_->height(), orientation_);
    turned.orientation_ = Orientation::Up;
    return turned;
  });
}

EffectImage EffectImage::appending(ColorStage stage, PixelRect extent) const {
  assert(containsRect(extent_, extent));
  EffectImage next = *this;
  next.extent_ = extent;
  // Read before the stage is moved from below. Once opaque, a picture stays opaque.
  next.opaque_ = opaque_ || stage.makesOpaque;
  next.stages_.push_back(std::move(stage));
  return next;
}

}  // namespace drawlume
