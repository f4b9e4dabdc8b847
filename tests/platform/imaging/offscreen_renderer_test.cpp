/*
 * Checks how a renderer turns a size in points and a scale into a pixel canvas, and what the image
 * it hands back holds once the drawing callback has run on that canvas.
 */
#include "platform/imaging/offscreen_renderer.h"

#include <gtest/gtest.h>

#include "test_images.h"

namespace drawlume {
namespace {

TEST(OffscreenRenderer, CanvasIsThePointSizeTimesTheScale) {
  struct Case {
    Size points;
    double scale;
    int pixelWidth;
    int pixelHeight;
  };
  // Sides are rounded to the nearest pixel, 100.4 to 100 and 50.6 to 51, but not below 1: 0.2
  // would otherwise round to an empty canvas.
  const Case cases[] = {
      {{256, 256}, 2, 512, 512},
      {{3024, 4032}, 1, 3024, 4032},
      {{100.4, 50.6}, 1, 100, 51},
      {{0.2, 0.2}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const OffscreenRenderer renderer(c.points, c.scale);
    EXPECT_EQ(renderer.pixelWidth(), c.pixelWidth) << c.points.width << " pt × " << c.scale;
    EXPECT_EQ(renderer.pixelHeight(), c.pixelHeight) << c.points.height << " pt × " << c.scale;
  }
}

TEST(OffscreenRenderer, HandsBackWhatWasDrawnAtItsScale) {
  // 4 × 3 points at scale 2 make 8 × 6 pixels, the picture's own size, so the corners must match
  // exactly.
  const OffscreenRenderer renderer({4, 3}, 2);
  const ImagePtr image = renderer.image([](const BitmapContext& context) {
    context.drawImage(*test::imageOf(test::quadrants(8, 6)), context.bounds());
  });
  EXPECT_EQ(image->size(), (Size{4, 3}));
  EXPECT_EQ(image->scale(), 2);
  EXPECT_TRUE(image->isOpaque());
  EXPECT_TRUE(test::cornersNear(test::cornersOf(image->storedPixels()), test::kMarkedCorners, 0));
}

TEST(OffscreenRenderer, LeavesUndrawnPixelsTransparent) {
  const OffscreenRenderer renderer({4, 4}, 1);
  const ImagePtr image = renderer.image([](const BitmapContext& context) {
    context.drawImage(*test::imageOf(cv::Mat(2, 2, CV_8UC4, test::kRed)), {0, 0, 2, 2});
  });
  EXPECT_FALSE(image->isOpaque());
  // Pixel (3, 3) lies outside the 2 × 2 drawn area, so its alpha must still be 0.
  EXPECT_EQ(image->storedPixels().at<cv::Vec4b>(3, 3)[3], 0);
  EXPECT_TRUE(test::colourNear(image->storedPixels().at<cv::Vec4b>(0, 0), test::kRed, 0));
}

}  // namespace
}  // namespace drawlume
