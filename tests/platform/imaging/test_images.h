#pragma once

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "platform/imaging/image.h"
#include "platform/imaging/pixel_buffer.h"

namespace drawlume::test {

// Colours in Bitmap byte order: B, G, R, A.
inline const cv::Vec4b kRed{0, 0, 255, 255};
inline const cv::Vec4b kGreen{0, 255, 0, 255};
inline const cv::Vec4b kBlue{255, 0, 0, 255};
inline const cv::Vec4b kWhite{255, 255, 255, 255};
inline const cv::Vec4b kBlack{0, 0, 0, 255};
inline const cv::Vec4b kGrey{128, 128, 128, 255};

struct Corners {
  cv::Vec4b topLeft;
  cv::Vec4b topRight;
  cv::Vec4b bottomLeft;
  cv::Vec4b bottomRight;
};

inline const Corners kMarkedCorners{kRed, kGreen, kBlue, kWhite};

// A picture of four solid quadrants (the left and top halves rounded down), so resampling keeps
// each corner's colour exact.
cv::Mat quadrants(int width, int height, const Corners& colours = kMarkedCorners);
// A grey picture whose four corner pixels alone carry the colours.
cv::Mat cornerMarked(int width, int height, const Corners& colours = kMarkedCorners);
Corners cornersOf(const cv::Mat& bgra);

ImagePtr imageOf(cv::Mat bgra, Orientation orientation = Orientation::Up);

// The whole buffer, read as X R G B bytes, in Bitmap byte order with alpha 255.
cv::Mat bgraOfXrgbBuffer(PixelBuffer& buffer);

::testing::AssertionResult colourNear(const cv::Vec4b& actual, const cv::Vec4b& expected,
                                      int tolerance);
::testing::AssertionResult cornersNear(const Corners& actual, const Corners& expected,
                                       int tolerance);

}  // namespace drawlume::test
