/*
 * Builds BGRA pictures with recognisable corners and compares colours within a tolerance, which
 * lets a test notice a picture that was turned, mirrored or recoloured. quadrants and cornerMarked
 * create the input, cornersOf reads the four corner pixels of a result, and cornersNear compares
 * them through colourNear and names the first corner that is off. imageOf and bgraOfXrgbBuffer
 * convert between these matrices and the imaging types.
 */
#include "test_images.h"

#include <cstdlib>
#include <sstream>

namespace drawlume::test {

cv::Mat quadrants(int width, int height, const Corners& colours) {
  cv::Mat bgra(height, width, CV_8UC4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division gives the odd column or row to the right or bottom: at width 5, columns 0
      // and 1 are left and 2 to 4 are right.
      const bool right = x >= width / 2;
      const bool bottom = y >= height / 2;
      bgra.at<cv::Vec4b>(y, x) = bottom ? (right ? colours.bottomRight : colours.bottomLeft)
                                        : (right ? colours.topRight : colours.topLeft);
    }
  }
  return bgra;
}

cv::Mat cornerMarked(int width, int height, const Corners& colours) {
  cv::Mat bgra(height, width, CV_8UC4, kGrey);
  // In a picture one pixel wide or high, corners share a pixel and the later write wins, so a 1 ×
  // 1 picture ends up with the bottom right colour.
  bgra.at<cv::Vec4b>(0, 0) = colours.topLeft;
  bgra.at<cv::Vec4b>(0, width - 1) = colours.topRight;
  bgra.at<cv::Vec4b>(height - 1, 0) = colours.bottomLeft;
  bgra.at<cv::Vec4b>(height - 1, width - 1) = colours.bottomRight;
  return bgra;
}

Corners cornersOf(const cv::Mat& bgra) {
  return {bgra.at<cv::Vec4b>(0, 0), bgra.at<cv::Vec4b>(0, bgra.cols - 1),
          bgra.at<cv::Vec4b>(bgra.rows - 1, 0), bgra.at<cv::Vec4b>(bgra.rows - 1, bgra.cols - 1)};
}

ImagePtr imageOf(cv::Mat bgra, Orientation orientation) {
  cv::Mat alpha;
  cv::extractChannel(bgra, alpha, 3);
  // The comparison marks each pixel whose alpha is not 255, so a single pixel at 254 is enough to
  // make the picture count as not opaque.
  const bool opaque = cv::countNonZero(alpha != 255) == 0;
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(bgra), opaque), 1.0,
                                       orientation);
}

cv::Mat bgraOfXrgbBuffer(PixelBuffer& buffer) {
  // The lock must last for the whole loop, because the base address is null without it.
  PixelBufferLock lock(buffer);
  cv::Mat bgra(buffer.height(), buffer.width(), CV_8UC4);
  for (int y = 0; y < buffer.height(); ++y) {
    // Rows are padded, so each one is found through bytesPerRow rather than width × 4.
    const std::uint8_t* row =
        buffer.baseAddress() + static_cast<std::size_t>(y) * buffer.bytesPerRow();
    for (int x = 0; x < buffer.width(); ++x) {
      const std::uint8_t* xrgb = row + 4 * x;
      bgra.at<cv::Vec4b>(y, x) = {xrgb[3], xrgb[2], xrgb[1], 255};
    }
  }
  return bgra;
}

::testing::AssertionResult colourNear(const cv::Vec4b& actual, const cv::Vec4b& expected,
                                      int tolerance) {
  for (int c = 0; c < 4; ++c) {
    // The limit is inclusive and applies to each channel, alpha too: 250 against 255 passes with a
    // tolerance of 5 and fails with 4.
    if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
      std::ostringstream message;
      message << "BGRA " << actual << " differs from " << expected << " by more than " << tolerance;
      return ::testing::AssertionFailure() << message.str();
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult cornersNear(const Corners& actual, const Corners& expected,
                                       int tolerance) {
  struct Corner {
    const char* name;
    cv::Vec4b Corners::*member;
  };
  constexpr Corner kCorners[] = {{"top left", &Corners::topLeft},
                                 {"top right", &Corners::topRight},
                                 {"bottom left", &Corners::bottomLeft},
                                 {"bottom right", &Corners::bottomRight}};
  for (const Corner& corner : kCorners) {
    auto result = colourNear(actual.*corner.member, expected.*corner.member, tolerance);
    if (!result) return ::testing::AssertionFailure() << corner.name << ": " << result.message();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace drawlume::test
