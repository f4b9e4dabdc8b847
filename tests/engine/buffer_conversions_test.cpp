/*
 * Checks the conversions between images and pixel buffers, and the redraw that resizes a picture
 * and turns it upright. Pictures with a different colour in each corner show a flip or a wrong
 * turn, uniform ones show whether pixels are read late, and grey ramps show how exact the
 * resampling is. Image pixels are stored B G R A while the buffers hold A R G B, so the tests
 * bring colours into one order before comparing. Buffer bytes are reachable only while a
 * PixelBufferLock is alive, which decides where the locks and inner scopes stand.
 */
#include "engine/buffer_conversions.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "tests/engine/fixture_images.h"

namespace drawlume {
namespace {

using testing::cornerMarkedImage;
using testing::rgbAt;

// Drops alpha and reverses the order, so that a stored image colour can be compared with what
// rgbAt gives: {30, 20, 10, 255} becomes {10, 20, 30}.
cv::Vec3b rgb(const cv::Vec4b& bgra) { return {bgra[2], bgra[1], bgra[0]}; }

// Fixes the one layout used here: four bytes a pixel, with the first byte in the alpha place. The
// pointer is null when the size is refused, so callers test it before use.
std::shared_ptr<PixelBuffer> modelBuffer(const Image& image, int width, int height) {
  return makePixelBuffer(image, width, height, PixelFormat::ARGB32, ColorSpace::DeviceRGB,
                         BitmapLayout::NoneSkipFirst);
}

TEST(MakePixelBuffer, FillsEveryRowTopFirstAtItsOwnStride) {
  struct Case {
    int sourceW, sourceH, width, height;
  };
  // Shrinking, enlarging, aspect changes both ways and odd sizes.
  const Case cases[] = {{40, 30, 512, 512}, {1200, 900, 256, 256}, {100, 20, 64, 64},
                        {20, 100, 13, 7},   {8, 8, 127, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector{c.sourceW, c.sourceH, c.width, c.height}));
    const auto buffer = modelBuffer(*cornerMarkedImage(c.sourceW, c.sourceH), c.width, c.height);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->width(), c.width);
    EXPECT_EQ(buffer->height(), c.height);
    // Strictly greater, so each row has spare bytes even when the width already fits the
    // alignment. A width of 512 takes 2048 bytes, itself a multiple of 64, so its stride must be
    // at least 2112; a width of 13 takes 52 and fits in 64.
    EXPECT_GT(buffer->bytesPerRow(), static_cast<std::size_t>(c.width) * 4);
    EXPECT_EQ(buffer->bytesPerRow() % 64, 0u);
    // The address is null outside a lock, so this shows that filling the buffer released the lock
    // it needed.
    EXPECT_EQ(buffer->baseAddress(), nullptr) << "left locked";

    // Must outlive both the corner checks and the padding loop, since each reads the buffer's
    // memory directly.
    PixelBufferLock lock(*buffer);
    const cv::Mat pixels = lock.pixels();
    const int right = c.width - 1;
    const int bottom = c.height - 1;
    // Stretched to fill: the corners of the picture are the corners of the buffer.
    EXPECT_EQ(rgbAt(pixels, 0, 0), rgb(testing::kTopLeft));
    EXPECT_EQ(rgbAt(pixels, right, 0), rgb(testing::kTopRight));
    EXPECT_EQ(rgbAt(pixels, 0, bottom), rgb(testing::kBottomLeft));
    EXPECT_EQ(rgbAt(pixels, right, bottom), rgb(testing::kBottomRight));
    // The bytes past width × 4 are not part of the picture and stay untouched.
    for (int y = 0; y < c.height; ++y) {
      const std::uint8_t* row = buffer->baseAddress() + y * buffer->bytesPerRow();
      for (std::size_t i = std::size_t(c.width) * 4; i < buffer->bytesPerRow(); ++i) {
        ASSERT_EQ(row[i], 0) << "row " << y << " byte " << i;
      }
    }
  }
}

TEST(MakePixelBuffer, RefusesImpossibleSizes) {
  const auto image = cornerMarkedImage(8, 8);
  EXPECT_FALSE(modelBuffer(*image, 0, 512));
  EXPECT_FALSE(modelBuffer(*image, 512, -1));
  // Each side is a valid int on its own, but together they make 2^40 pixels, or 4 TiB at four
  // bytes each. The pixel count alone overflows 32 bits.
  EXPECT_FALSE(modelBuffer(*image, 1 << 20, 1 << 20));
}

TEST(ImageFromPixelBuffer, WrapsWithoutCopyingAndReadsWhenDrawn) {
  // Starts black, so any other colour seen in the drawing must have been written after the image
  // was made.
  auto buffer = modelBuffer(*testing::uniformImage(6, 4, {0, 0, 0, 255}), 6, 4);
  const ImagePtr image = imageFromPixelBuffer(buffer);
  EXPECT_EQ(image->size(), (Size{6, 4}));
  EXPECT_EQ(image->scale(), 1.0);
  {
    // Writes through the locked view after the wrapping; a copy taken earlier would still be
    // black. The inner scope ends the lock before the image is drawn.
    PixelBufferLock lock(*buffer);
    lock.pixels().setTo(cv::Scalar(255, 10, 20, 30));  // A R G B
  }
  const ImagePtr drawn = redrawImage(*image, {6, 4}, 1.0);
  // Row 2, column 3. The bytes 255, 10, 20, 30 come back as blue 30, green 20, red 10, with alpha
  // 255 moved to the end.
  EXPECT_EQ(drawn->storedPixels().at<cv::Vec4b>(2, 3), (cv::Vec4b{30, 20, 10, 255}));
}

TEST(RedrawImage, PixelSizeIsPointSizeTimesScale) {
  struct Case {
    Size points;
    double scale;
    int pixelsW, pixelsH;
  };
  const Case cases[] = {{{256, 256}, 2.0, 512, 512},
                        {{256, 256}, 1.0, 256, 256},
                        {{3024, 4032}, 1.0, 3024, 4032},
                        {{512, 512}, 3.0, 1536, 1536},
                        {{13, 1}, 1.0, 13, 1}};
  // The source's own scale is 2.0, so the cases at 1.0 and 3.0 fail if the result takes its scale
  // from the source instead of the argument.
  const auto source = cornerMarkedImage(40, 30, 2.0);
  for (const Case& c : cases) {
    const ImagePtr result = redrawImage(*source, c.points, c.scale);
    EXPECT_EQ(result->storedWidth(), c.pixelsW);
    EXPECT_EQ(result->storedHeight(), c.pixelsH);
    EXPECT_EQ(result->size(), c.points);
    EXPECT_EQ(result->scale(), c.scale);
    EXPECT_EQ(result->orientation(), Orientation::Up);
  }
}

TEST(RedrawImage, AppliesTheOrientation) {
  // Stored landscape with orientation Right: seen as a portrait whose top-left is the stored
  // bottom-left corner.
  const auto sideways = cornerMarkedImage(40, 20, 1.0, Orientation::Right);
  // The quarter turn swaps the sides: 40 × 20 stored is 20 × 40 as shown.
  EXPECT_EQ(sideways->size(), (Size{20, 40}));
  const ImagePtr upright = redrawImage(*sideways, sideways->size(), 1.0);
  const cv::Mat pixels = upright->storedPixels();
  EXPECT_EQ(pixels.cols, 20);
  EXPECT_EQ(pixels.rows, 40);
  // Indices are row, then column. Three corners are enough to tell the clockwise turn from the
  // other turns and from any mirrored version.
  EXPECT_EQ(pixels.at<cv::Vec4b>(0, 0), testing::kBottomLeft);
  EXPECT_EQ(pixels.at<cv::Vec4b>(0, 19), testing::kTopLeft);
  EXPECT_EQ(pixels.at<cv::Vec4b>(39, 19), testing::kTopRight);
}

// A grey ramp from 0 to 255 along the longer side of `width` × `height`, alpha 255.
ImagePtr rampImage(int width, int height, Orientation orientation = Orientation::Up) {
  const bool alongX = width >= height;
  const int length = alongX ? width : height;
  cv::Mat pixels(height, width, CV_8UC4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Dividing by length - 1 makes the last pixel exactly 255, so the longer side must be at
      // least 2. At length 256 the grey equals the index.
      const auto v = static_cast<uchar>(std::lround(255.0 * (alongX ? x : y) / (length - 1)));
      pixels.at<cv::Vec4b>(y, x) = {v, v, v, 255};
    }
  }
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(pixels, true), 1.0,
                                       orientation);
}

// Sides above 32767 do not fit the signed 16-bit coordinates of OpenCV's general warps. Each case
// has such a side in the source, the target or both.
TEST(RedrawImage, ResamplesPicturesWithSidesPastThirtyTwoThousand) {
  struct Case {
    int fromW, fromH, toW, toH;
  };
  // Enlarging to and shrinking from a long side, both ways round.
  const Case cases[] = {{256, 2, 70000, 3}, {2, 256, 3, 70000}, {70000, 3, 700, 2},
                        {3, 70000, 2, 700}, {40000, 2, 50000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector{c.fromW, c.fromH, c.toW, c.toH}));
    const ImagePtr result =
        redrawImage(*rampImage(c.fromW, c.fromH), Size{double(c.toW), double(c.toH)}, 1.0);
    ASSERT_TRUE(result);
    const cv::Mat pixels = result->storedPixels();
    ASSERT_EQ(pixels.size(), cv::Size(c.toW, c.toH));
    // A ramp stays a ramp: each output pixel shows the ramp at its centre mapped back into the
    // source, whether averaged (shrinking) or interpolated (enlarging).
    const bool alongX = c.fromW >= c.fromH;
    const double from = alongX ? c.fromW : c.fromH;
    const int to = alongX ? c.toW : c.toH;
    int worst = 0;
    for (int i = 0; i < to; ++i) {
      // Pixel centres lie at half positions. From 70000 to 700, output 0 maps to 0.5 × 100 - 0.5 =
      // 49.5. From 256 to 70000 it maps to about -0.498, which the clamp turns into 0, the edge
      // pixel repeated.
      const double source = std::clamp((i + 0.5) * from / to - 0.5, 0.0, from - 1);
      const int expected = static_cast<int>(std::lround(255.0 * source / (from - 1)));
      for (int j = 0; j < (alongX ? c.toH : c.toW); ++j) {
        const cv::Vec4b p = alongX ? pixels.at<cv::Vec4b>(j, i) : pixels.at<cv::Vec4b>(i, j);
        worst = std::max({worst, std::abs(p[0] - expected), std::abs(p[1] - expected),
                          std::abs(p[2] - expected), std::abs(p[3] - 255)});
      }
    }
    // Two grey levels leave room for rounding in the resampler and in the 8-bit ramp itself. Alpha
    // is held to the same limit.
    EXPECT_LE(worst, 2);
  }
}

TEST(RedrawImage, TurnsALongPictureUpright) {
  const ImagePtr sideways = rampImage(40000, 2, Orientation::Right);
  // Asking for the picture's own size at scale 1.0 leaves only the turn to do, with no resampling,
  // so the result can be compared exactly with cv::rotate.
  const ImagePtr upright = redrawImage(*sideways, sideways->size(), 1.0);
  ASSERT_TRUE(upright);
  cv::Mat expected;
  cv::rotate(sideways->storedPixels(), expected, cv::ROTATE_90_CLOCKWISE);
  const cv::Mat pixels = upright->storedPixels();
  ASSERT_EQ(pixels.size(), expected.size());
  EXPECT_EQ(cv::norm(pixels, expected, cv::NORM_INF), 0);
}

}  // namespace
}  // namespace drawlume
