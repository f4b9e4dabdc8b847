/*
 * Builds kernels from a list of argument kinds and a body, then applies them to an extent and a
 * set of arguments. Refusal comes at two points: a bad kind list or a null body yields no kernel,
 * while arguments or an extent that do not fit make apply return nothing. An accepted call gives
 * an image whose extent is the requested one, and renderToBitmap turns it into pixels that can be
 * compared.
 */
#include "platform/effects/color_kernel.h"

#include <gtest/gtest.h>

#include "platform/effects/render.h"
#include "tests/filters/pixel_probe.h"

namespace drawlume {
namespace {

using Kind = KernelArgumentKind;

// Adds its number argument to red.
ColorKernel::Body addToRed() {
  return [](std::span<const KernelArgument> arguments, PixelRect) {
    // Index 0 is the number, not the image: the body receives only the arguments that follow the
    // leading image.
    const float amount = static_cast<float>(std::get<double>(arguments[0]));
    return makeColorStage([amount](Rgba p) { return Rgba{p.r + amount, p.g, p.b, p.a}; });
  };
}

TEST(ColorKernelTest, IsRejectedWithoutOneLeadingImageOrWithoutArithmetic) {
  EXPECT_FALSE(ColorKernel::make({Kind::Number, Kind::Image}, addToRed()));
  EXPECT_FALSE(ColorKernel::make({Kind::Image, Kind::Image}, addToRed()));
  EXPECT_FALSE(ColorKernel::make({}, addToRed()));
  EXPECT_FALSE(ColorKernel::make({Kind::Image, Kind::Number}, nullptr));
  EXPECT_TRUE(ColorKernel::make({Kind::Image, Kind::Number}, addToRed()));
}

TEST(ColorKernelTest, AppliesOnlyToMatchingArgumentsInsideTheImage) {
  const auto kernel = ColorKernel::make({Kind::Image, Kind::Number}, addToRed());
  const EffectImage image = EffectImage::fromBitmap(testing::solidBitmap(8, 6, {0, 0, 0, 255}));
  const KernelArgument good[] = {image, 1.0};
  const KernelArgument tooFew[] = {image};
  const KernelArgument wrongKind[] = {image, Color{1, 0, 0}};
  EXPECT_TRUE(kernel->apply({0, 0, 8, 6}, good));
  EXPECT_FALSE(kernel->apply({0, 0, 8, 6}, tooFew));
  EXPECT_FALSE(kernel->apply({0, 0, 8, 6}, wrongKind));
  EXPECT_FALSE(kernel->apply({0, 0, 9, 6}, good)) << "reaches outside the image";
  EXPECT_FALSE(kernel->apply({2, 2, 0, 3}, good)) << "empty";
}

TEST(ColorKernelTest, OutputCoversTheGivenExtent) {
  const auto kernel = ColorKernel::make({Kind::Image, Kind::Number}, addToRed());
  const EffectImage image = EffectImage::fromBitmap(testing::solidBitmap(8, 6, {0, 0, 0, 255}));
  const KernelArgument arguments[] = {image, 1.0};
  const auto output = kernel->apply({2, 1, 4, 3}, arguments);
  ASSERT_TRUE(output);
  EXPECT_EQ(output->extent(), (PixelRect{2, 1, 4, 3}));
  const auto bitmap = renderToBitmap(*output, image.extent());
  // The row comes first, so this is x 3, y 2, inside the extent's columns 2 to 5 and rows 1 to 3.
  // Channels are blue, green, red, alpha; red 0 plus 1.0 is stored as 255.
  EXPECT_EQ(bitmap->pixels().at<cv::Vec4b>(2, 3), cv::Vec4b(0, 0, 255, 255));
  EXPECT_EQ(bitmap->pixels().at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 0, 0)) << "outside the extent";
}

}  // namespace
}  // namespace drawlume
