/*
 * Paints pictures of known colours for the engine's tests and reads a pixel back in the R, G, B
 * order used by their expectations.
 */
#include "tests/engine/fixture_images.h"

namespace drawlume::testing {

ImagePtr cornerMarkedImage(int width, int height, double scale, Orientation orientation) {
  cv::Mat pixels(height, width, CV_8UC4, cv::Scalar(128, 128, 128, 255));
  // Halves round down, so an odd side leaves a grey strip one pixel wide between the quadrants: 5
  // splits into 2, 1 and 2.
  const int w = width / 2;
  const int h = height / 2;
  pixels(cv::Rect(0, 0, w, h)).setTo(kTopLeft);
  pixels(cv::Rect(width - w, 0, w, h)).setTo(kTopRight);
  pixels(cv::Rect(0, height - h, w, h)).setTo(kBottomLeft);
  pixels(cv::Rect(width - w, height - h, w, h)).setTo(kBottomRight);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(pixels, true), scale,
                                       orientation);
}

ImagePtr uniformImage(int width, int height, cv::Vec4b bgra) {
  return std::make_shared<const Image>(
      std::make_shared<const Bitmap>(cv::Mat(height, width, CV_8UC4, cv::Scalar(bgra)), true));
}

cv::Vec3b rgbAt(const cv::Mat& argb, int x, int y) {
  // The row comes first in at, hence y before x; byte 0 is alpha and is left out.
  const cv::Vec4b pixel = argb.at<cv::Vec4b>(y, x);
  return {pixel[1], pixel[2], pixel[3]};
}

}  // namespace drawlume::testing
