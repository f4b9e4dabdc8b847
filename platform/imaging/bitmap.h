#pragma once

#include <opencv2/core.hpp>

namespace drawlume {

// Immutable decoded pixels: 8-bit B, G, R, A in memory order (straight, not premultiplied alpha),
// top row first. Shared between images by `std::shared_ptr<const Bitmap>`.
class Bitmap {
 public:
  // Takes the pixels over; they must be CV_8UC4 in BGRA order and are never written again.
  // `opaque` promises that every alpha is 255, which lets drawing skip alpha handling.
  explicit Bitmap(cv::Mat bgra, bool opaque = false);

  int width() const { return pixels_.cols; }
  int height() const { return pixels_.rows; }
  const cv::Mat& pixels() const { return pixels_; }
  bool isOpaque() const { return opaque_; }

 private:
  cv::Mat pixels_;
  bool opaque_;
};

}  // namespace drawlume
