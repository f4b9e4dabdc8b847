#include "filters/gradient_filter.h"

#include <gtest/gtest.h>

#include "platform/effects/render.h"
#include "tests/filters/fixture_photo.h"
#include "tests/filters/pixel_probe.h"

namespace drawlume {
namespace {

cv::Mat renderGradientOver(std::shared_ptr<const Bitmap> input) {
  GradientFilter filter;
  filter.inputImage = EffectImage::fromBitmap(std::move(input));
  const std::optional<EffectImage> output = filter.outputImage();
  EXPECT_TRUE(output);
  if (!output) return {};
  const auto bitmap = renderToBitmap(*output, output->extent());
  EXPECT_NE(bitmap, nullptr);
  return bitmap ? bitmap->pixels() : cv::Mat();
}

void expectRow(const cv::Mat& pixels, int row, cv::Vec3i rgb) {
  for (int x = 0; x < pixels.cols; ++x) {
    const auto pixel = pixels.at<cv::Vec4b>(row, x);
    ASSERT_NEAR(pixel[2], rgb[0], 1) << "row " << row << " column " << x;
    ASSERT_NEAR(pixel[1], rgb[1], 1) << "row " << row << " column " << x;
    ASSERT_NEAR(pixel[0], rgb[2], 1) << "row " << row << " column " << x;
    ASSERT_EQ(pixel[3], 255);
  }
}

// The colours are sRGB as picked and the blend is of light, sampled at pixel centres: over 50
// rows the bottom row sits 1 % of the way up and the top row 99 %. Values worked out by hand from
// the sRGB standard: the bottom row is the start colour to within a level; the top row's red reads
// 20, not 0, because the last 1 % of the start colour's red light is still visible; the middle row
// is lighter than the average of the 8-bit values.
TEST(GradientFilterTest, PaintsStartAtTheBottomAndEndAtTheTop) {
  const cv::Mat pixels = renderGradientOver(testing::makeFixturePhoto(100, 50));
  ASSERT_EQ(pixels.cols, 100);
  ASSERT_EQ(pixels.rows, 50);
  expectRow(pixels, 49, {215, 231, 147});
  expectRow(pixels, 25, {160, 186, 176});
  expectRow(pixels, 0, {20, 114, 201});
}

TEST(GradientFilterTest, IgnoresTheInputsPixels) {
  const cv::Mat overPhoto = renderGradientOver(testing::makeFixturePhoto(100, 50, true));
  const cv::Mat overBlack = renderGradientOver(testing::solidBitmap(100, 50, cv::Vec4b(0, 0, 0, 0)));
  EXPECT_EQ(testing::maxChannelDifference(overPhoto, overBlack), 0);
}

TEST(GradientFilterTest, UsesTheColoursItIsGiven) {
  GradientFilter filter;
  filter.startColor = {1, 1, 1};
  filter.endColor = {0, 0, 0};
  filter.inputImage = EffectImage::fromBitmap(testing::solidBitmap(4, 1000, cv::Vec4b(9, 9, 9, 9)));
  const auto bitmap = renderToBitmap(*filter.outputImage(), {0, 0, 4, 1000});
  EXPECT_EQ(bitmap->pixels().at<cv::Vec4b>(999, 0), cv::Vec4b(255, 255, 255, 255));
  const auto top = bitmap->pixels().at<cv::Vec4b>(0, 3);
  EXPECT_LE(top[0], 2);  // 0.05 % of white light is a trace above black
  EXPECT_EQ(top[0], top[2]);
  EXPECT_EQ(top[3], 255);
}

TEST(GradientFilterTest, HasNoOutputWithoutAnInput) {
  ::testing::internal::CaptureStdout();
  const GradientFilter filter;
  EXPECT_FALSE(filter.outputImage());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace drawlume
