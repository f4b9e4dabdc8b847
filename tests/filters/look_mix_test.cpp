/*
 * Checks how a finished look is blended with its photo. mixLookWithPhoto weighs the two by
 * strength, keepPhotoColours puts the photo's hue on the look's lightness, and applyLookMix chains
 * them: colour first, then strength. Expected values come from the small floating-point colour
 * helpers here, so they do not depend on the implementation under test. Most inputs are
 * single-colour pictures, which lets one pixel stand for the whole result.
 */
#include "filters/look_mix.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "platform/imaging/orientation.h"

namespace drawlume {
namespace {

// The sRGB curve and Rec. 709 luminance from their published definitions.
double toLight(int encoded) {
  // The short straight piece near black and the power curve above it are both needed. 255 gives
  // 1.0, and 188 gives about 0.5.
  const double v = encoded / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

int toEncoded(double light) {
  // The inverse of toLight. Light 0.5 encodes to about 0.735, which times 255 rounds to 188.
  // Clamping before scaling keeps the result within 0 to 255.
  const double v = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

double luminance(const cv::Vec4b& bgra) {
  // Pixels are stored blue first, so index 2 is red and takes the red weight. The weights add up
  // to 1, which gives white a luminance of 1.
  return 0.2126 * toLight(bgra[2]) + 0.7152 * toLight(bgra[1]) + 0.0722 * toLight(bgra[0]);
}

// Hue angle in degrees of the linear colour, from the opponent axes.
double hue(const cv::Vec4b& bgra) {
  const double r = toLight(bgra[2]), g = toLight(bgra[1]), b = toLight(bgra[0]);
  // Scaling all three light values, or adding the same amount to each, leaves this angle
  // unchanged. That makes it comparable between a photo and a lighter or darker result. Greys have
  // no hue and come out as 0.
  return std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b) * 180 / std::numbers::pi;
}

ImagePtr filled(int width, int height, cv::Vec4b bgra, Orientation orientation = Orientation::Up) {
  return std::make_shared<const Image>(
      std::make_shared<const Bitmap>(cv::Mat(height, width, CV_8UC4, cv::Scalar(bgra)), true), 1.0,
      orientation);
}

cv::Vec4b pixelOf(const std::expected<ImagePtr, std::string>& image, int x = 0, int y = 0) {
  // The message is evaluated only when the check fails, so error() is not read on a success.
  // EXPECT is used because ASSERT needs a function returning void; the early return then avoids
  // dereferencing a missing image.
  EXPECT_TRUE(image) << image.error();
  if (!image) return {};
  EXPECT_EQ((*image)->orientation(), Orientation::Up);
  return (*image)->storedPixels().at<cv::Vec4b>(y, x);
}

struct MixCase {
  const char* name;
  int strength;
  cv::Vec4b photo;
  cv::Vec4b look;
  cv::Vec4b expected;  // from the published curve, not from the code's tables
};

class MixingLookWithPhoto : public ::testing::TestWithParam<MixCase> {};

// Reads column 12, row 6, the last pixel of the 13 × 7 picture, so a loop stopping short of either
// edge would show.
TEST_P(MixingLookWithPhoto, MixesInLinearLight) {
  const MixCase& mix = GetParam();
  const cv::Vec4b got =
      pixelOf(mixLookWithPhoto(*filled(13, 7, mix.photo), *filled(13, 7, mix.look), mix.strength),
              12, 6);
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], mix.expected[c], 1) << "channel " << c;
}

// The weight is the look's share. For a quarter of kWarm over white, red is 0.75 + 0.25 × 0.578,
// about 0.894 of full light, which encodes to 243; mixing the stored numbers would give 241.
cv::Vec4b linearMix(cv::Vec4b photo, cv::Vec4b look, double weight) {
  cv::Vec4b out;
  for (int c = 0; c < 3; ++c) {
    out[c] = static_cast<uchar>(toEncoded((1 - weight) * toLight(photo[c]) +
                                          weight * toLight(look[c])));
  }
  out[3] = 255;
  return out;
}

const cv::Vec4b kBlack{0, 0, 0, 255};
const cv::Vec4b kWhite{255, 255, 255, 255};
const cv::Vec4b kWarm{60, 80, 200, 255};
const cv::Vec4b kPencil{90, 90, 90, 255};

INSTANTIATE_TEST_SUITE_P(
    Strengths, MixingLookWithPhoto,
    ::testing::Values(
        MixCase{"ZeroGivesThePhoto", 0, kWarm, kPencil, kWarm},
        MixCase{"HundredGivesTheLook", 100, kWarm, kPencil, kPencil},
        // Half the light of white is 188 once encoded; a mix of the stored numbers would give 128.
        MixCase{"HalfOfBlackAndWhiteIsHalfTheLight", 50, kBlack, kWhite, {188, 188, 188, 255}},
        MixCase{"HalfOfColours", 50, kWarm, kPencil, linearMix(kWarm, kPencil, 0.5)},
        MixCase{"AQuarter", 25, kWhite, kWarm, linearMix(kWhite, kWarm, 0.25)},
        MixCase{"AboveTheRangeIsTheLook", 250, kWarm, kPencil, kPencil},
        MixCase{"BelowTheRangeIsThePhoto", -3, kWarm, kPencil, kWarm}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(MixingLookWithPhoto, TurnsThePhotoUprightAndFitsItToTheLook) {
  // Stored 4 × 2 with its left column red, shown turned right: 2 × 4 with the red along the top.
  cv::Mat stored(2, 4, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  stored.col(0).setTo(cv::Scalar(0, 0, 255, 255));
  const Image photo(std::make_shared<const Bitmap>(stored, true), 1.0, Orientation::Right);
  // Strength 0 returns the photo alone, so the result shows purely how it was turned and sized,
  // with no look colour mixed in.
  const auto atZero = mixLookWithPhoto(photo, *filled(2, 4, kWhite), 0);
  ASSERT_TRUE(atZero) << atZero.error();
  EXPECT_EQ((*atZero)->storedPixels().size(), cv::Size(2, 4));
  EXPECT_EQ(pixelOf(atZero, 1, 0), cv::Vec4b(0, 0, 255, 255));
  EXPECT_EQ(pixelOf(atZero, 1, 3), kBlack);

  // The look decides the output size: a 40 × 20 photo comes out as 10 × 5.
  const auto fitted = mixLookWithPhoto(*filled(40, 20, kWarm), *filled(10, 5, kPencil), 0);
  ASSERT_TRUE(fitted) << fitted.error();
  EXPECT_EQ((*fitted)->storedPixels().size(), cv::Size(10, 5));
  EXPECT_EQ(pixelOf(fitted, 9, 4), kWarm);
}

// Holds no expected pixel, because the test checks hue and luminance as properties of the result.
struct ColourCase {
  const char* name;
  cv::Vec4b photo;
  cv::Vec4b look;
};

class KeepingPhotoColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(KeepingPhotoColours, KeepsThePhotosHueAtTheLooksLightness) {
  const ColourCase& test = GetParam();
  const cv::Vec4b got =
      pixelOf(keepPhotoColours(*filled(5, 3, test.photo), *filled(5, 3, test.look)));
  // The fixed 0.006 leaves room for 8-bit rounding in dark looks, where 2 % is tiny. Grey 60 has
  // luminance about 0.045 and is allowed 0.007; grey 215 has about 0.68 and is allowed 0.02.
  EXPECT_NEAR(luminance(got), luminance(test.look), 0.006 + 0.02 * luminance(test.look));
  EXPECT_NEAR(hue(got), hue(test.photo), 2.0) << "got " << got;
  // Still coloured, not grey.
  EXPECT_GT(std::max({got[0], got[1], got[2]}) - std::min({got[0], got[1], got[2]}), 20);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, KeepingPhotoColours,
    ::testing::Values(ColourCase{"WarmOnDarkStroke", kWarm, {60, 60, 60, 255}},
                      ColourCase{"WarmOnMidGrey", kWarm, {128, 128, 128, 255}},
                      ColourCase{"WarmOnLightPaper", kWarm, {215, 215, 215, 255}},
                      ColourCase{"BlueOnMidGrey", {220, 90, 30, 255}, {128, 128, 128, 255}},
                      ColourCase{"GreenOnColouredLook", {40, 180, 50, 255}, {200, 40, 160, 255}}),
    [](const auto& entry) { return std::string(entry.param.name); });

// At luminance 1 only white is possible and at 0 only black, so no hue can survive. These ends are
// compared exactly, apart from the hue cases above.
TEST(KeepingPhotoColours, WhitePaperStaysWhiteAndBlackStrokesBlack) {
  EXPECT_EQ(pixelOf(keepPhotoColours(*filled(3, 3, kWarm), *filled(3, 3, kWhite))), kWhite);
  EXPECT_EQ(pixelOf(keepPhotoColours(*filled(3, 3, kWarm), *filled(3, 3, kBlack))), kBlack);
}

TEST(ApplyingLookMix, DefaultsHandTheLookOnAndCombinationsTakeBoth) {
  const ImagePtr photo = filled(6, 4, kWarm);
  const ImagePtr look = filled(6, 4, {128, 128, 128, 255});
  const auto asIs = applyLookMix(photo, look, {});
  ASSERT_TRUE(asIs);
  // Compares pointers: with default settings the look itself is returned, not a copy.
  EXPECT_EQ(*asIs, look);

  const auto coloured = keepPhotoColours(*photo, *look);
  ASSERT_TRUE(coloured);
  const cv::Vec4b halfColoured = pixelOf(applyLookMix(photo, look, {50, true}));
  // Fixes the order of the two steps: the look is recoloured at full strength, and only then mixed
  // half and half with the photo.
  const cv::Vec4b expected =
      linearMix(kWarm, (*coloured)->storedPixels().at<cv::Vec4b>(0, 0), 0.5);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(halfColoured[c], expected[c], 1);
  EXPECT_EQ(pixelOf(applyLookMix(photo, look, {0, false})), kWarm);

  // The coloured look is made once and then reused: a stand-in put there is what gets mixed.
  ImagePtr cache;
  // An empty cache is filled with the recoloured look before any strength is applied, so one entry
  // can serve different strengths.
  ASSERT_TRUE(applyLookMix(photo, look, {100, true}, &cache));
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->storedPixels().at<cv::Vec4b>(0, 0),
            (*coloured)->storedPixels().at<cv::Vec4b>(0, 0));
  cache = filled(6, 4, kBlack);
  // Black comes back because a filled cache is used as it stands. A cache therefore belongs to one
  // pair of photo and look.
  EXPECT_EQ(pixelOf(applyLookMix(photo, look, {100, true}, &cache)), kBlack);
}

}  // namespace
}  // namespace drawlume
