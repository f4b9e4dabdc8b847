/*
 * Supplies the filter tests with flat pictures and measures how far two pictures lie apart. Both
 * difference functions need pictures of one size and type, and the sRGB pair converts between
 * encoded and linear values in 0..1.
 */
#include "tests/filters/pixel_probe.h"

#include <cassert>
#include <cmath>

namespace drawlume::testing {

double srgbToLinear(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

std::shared_ptr<const Bitmap> solidBitmap(int width, int height, cv::Vec4b pixel) {
  return std::make_shared<const Bitmap>(cv::Mat(height, width, CV_8UC4, cv::Scalar(pixel)));
}

int maxChannelDifference(const cv::Mat& a, const cv::Mat& b) {
  assert(a.size() == b.size() && a.type() == b.type());
  cv::Mat difference;
  cv::absdiff(a, b, difference);
  double largest = 0;
  // One plane with the channels side by side, as minMaxLoc finds extremes in single-channel data;
  // alpha therefore counts too.
  cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
  return static_cast<int>(largest);
}

double meanColorDifference(const cv::Mat& a, const cv::Mat& b) {
  assert(a.size() == b.size() && a.type() == b.type());
  cv::Mat difference;
  cv::absdiff(a, b, difference);
  const cv::Scalar mean = cv::mean(difference);
  // The fourth mean, alpha, is left out.
  return (mean[0] + mean[1] + mean[2]) / 3;
}

}  // namespace drawlume::testing
