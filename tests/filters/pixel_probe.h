#pragma once

#include <cstdint>
#include <memory>

#include <opencv2/core.hpp>

#include "platform/imaging/bitmap.h"

namespace drawlume::testing {

// Test-side sRGB transfer functions, written from the standard, not taken from the code under test.
double srgbToLinear(double encoded);
double linearToSrgb(double linear);

// A straight-alpha BGRA bitmap of `width` × `height` filled with `pixel`.
std::shared_ptr<const Bitmap> solidBitmap(int width, int height, cv::Vec4b pixel);

// The largest difference of any channel (alpha included) between two BGRA pictures of one size.
int maxChannelDifference(const cv::Mat& a, const cv::Mat& b);
// The mean absolute difference over blue, green and red.
double meanColorDifference(const cv::Mat& a, const cv::Mat& b);

}  // namespace drawlume::testing
