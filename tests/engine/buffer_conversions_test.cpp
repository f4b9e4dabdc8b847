#include "engine/buffer_conversions.h"

#include <gtest/gtest.h>

#include "tests/engine/fixture_images.h"

namespace drawlume {
namespace {

using testing::cornerMarkedImage;
using testing::rgbAt;

cv::Vec3b rgb(const cv::Vec4b& bgra) { return {bgra[2], bgra[1], bgra[0]}; }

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
    EXPECT_GT(buffer->bytesPerRow(), static_cast<std::size_t>(c.width) * 4);
    EXPECT_EQ(buffer->bytesPerRow() % 64, 0u);
    EXPECT_EQ(buffer->baseAddress(), nullptr) << "left locked";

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
  EXPECT_FALSE(modelBuffer(*image, 1 << 20, 1 << 20));
}

TEST(ImageFromPixelBuffer, WrapsWithoutCopyingAndReadsWhenDrawn) {
  auto buffer = modelBuffer(*testing::uniformImage(6, 4, {0, 0, 0, 255}), 6, 4);
  const ImagePtr image = imageFromPixelBuffer(buffer);
  EXPECT_EQ(image->size(), (Size{6, 4}));
  EXPECT_EQ(image->scale(), 1.0);
  {
    PixelBufferLock lock(*buffer);
    lock.pixels().setTo(cv::Scalar(255, 10, 20, 30));  // A R G B
  }
  const ImagePtr drawn = redrawImage(*image, {6, 4}, 1.0);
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
  EXPECT_EQ(sideways->size(), (Size{20, 40}));
  const ImagePtr upright = redrawImage(*sideways, sideways->size(), 1.0);
  const cv::Mat pixels = upright->storedPixels();
  EXPECT_EQ(pixels.cols, 20);
  EXPECT_EQ(pixels.rows, 40);
  EXPECT_EQ(pixels.at<cv::Vec4b>(0, 0), testing::kBottomLeft);
  EXPECT_EQ(pixels.at<cv::Vec4b>(0, 19), testing::kTopLeft);
  EXPECT_EQ(pixels.at<cv::Vec4b>(39, 19), testing::kTopRight);
}

}  // namespace
}  // namespace drawlume
