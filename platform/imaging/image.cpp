/*
 * Serves an image's pixels from its bitmap or, lacking one, its pixel buffer. Buffer pixels are
 * converted anew on each call, under a lock. A failed lock gives an empty matrix, and bitmap()
 * turns that into null.
 */
#include "platform/imaging/image.h"

#include <cassert>

#include <opencv2/imgproc.hpp>

namespace drawlume {

Image::Image(std::shared_ptr<const Bitmap> bitmap, double scale, Orientation orientation)
    : bitmap_(std::move(bitmap)), scale_(scale), orientation_(orientation) {
  assert(bitmap_ && scale_ > 0);
}

Image::Image(std::shared_ptr<PixelBuffer> buffer) : buffer_(std::move(buffer)) { assert(buffer_); }

int Image::storedWidth() const { return bitmap_ ? bitmap_->width() : buffer_->width(); }
int Image::storedHeight() const { return bitmap_ ? bitmap_->height() : buffer_->height(); }

// Stored pixels of 4000 by 3000 at scale 2 with a quarter turn give 1500 by 2000 points.
Size Image::size() const {
  const double w = storedWidth() / scale_;
  const double h = storedHeight() / scale_;
  return swapsAxes(orientation_) ? Size{h, w} : Size{w, h};
}

cv::Mat Image::storedPixels() const {
  if (bitmap_) return bitmap_->pixels();
  PixelBufferLock lock(*buffer_);
  if (!lock.ok()) return {};
  // A R G B bytes to B G R A, with the ignored first byte made opaque.
  const cv::Mat sources[] = {lock.pixels(), cv::Mat(buffer_->height(), buffer_->width(), CV_8UC1,
                                                    cv::Scalar(255))};
  cv::Mat bgra(buffer_->height(), buffer_->width(), CV_8UC4);
  // Source channels are numbered across both matrices, so 4 is the constant 255: 3 to 0 moves
  // blue, 4 to 3 fills alpha.
  const int fromTo[] = {3, 0, 2, 1, 1, 2, 4, 3};
  cv::mixChannels(sources, 2, &bgra, 1, fromTo, 4);
  return bgra;
}

std::shared_ptr<const Bitmap> Image::bitmap() const {
  if (bitmap_) return bitmap_;
  cv::Mat pixels = storedPixels();
  if (pixels.empty()) return nullptr;
  return std::make_shared<const Bitmap>(std::move(pixels), true);
}

}  // namespace drawlume
