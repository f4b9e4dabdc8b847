// What each built-in effect is, checked as properties a user would recognise.

#include <array>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/effects/builtin/color_cube.h"
#include "platform/effects/builtin_effects.h"
#include "platform/effects/render.h"
#include "tests/filters/fixture_photo.h"
#include "tests/filters/pixel_probe.h"

namespace drawlume {
namespace {

// Draws the effect with its default settings over the input's own extent, so the result has the
// photo's size whatever extent the effect reports. The name has to be a built-in effect that
// accepts the image, since both results are dereferenced directly.
cv::Mat renderEffect(std::string_view name, std::shared_ptr<const Bitmap> input) {
  const EffectImage image = EffectImage::fromBitmap(std::move(input));
  const std::optional<EffectImage> output = findBuiltinEffect(name)->applyDefaults(image);
  return renderToBitmap(*output, image.extent())->pixels();
}

// One pixel is enough for an effect that works out each pixel from its own colour alone. Colours
// go in and come out as blue, green, red, alpha.
cv::Vec4b renderPixel(std::string_view name, cv::Vec4b bgra) {
  return renderEffect(name, testing::solidBitmap(1, 1, bgra)).at<cv::Vec4b>(0, 0);
}

class GreyEffectTest : public ::testing::TestWithParam<std::string_view> {};

// Grey means only that the three channels are equal; how light each effect makes the photo is left
// to the probe table. The assertions stop at the first coloured pixel, so a broken effect gives
// one message and not thousands.
TEST_P(GreyEffectTest, GivesGrey) {
  const cv::Mat out = renderEffect(GetParam(), testing::makeFixturePhoto(64, 48));
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const auto p = out.at<cv::Vec4b>(y, x);
      ASSERT_EQ(p[0], p[1]) << x << "," << y;
      ASSERT_EQ(p[1], p[2]) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BlackAndWhite, GreyEffectTest,
                         ::testing::Values("CIPhotoEffectTonal", "CIPhotoEffectNoir",
                                           "CIPhotoEffectMono", "CIMinimumComponent",
                                           "CIMaximumComponent"));

TEST(BuiltinEffectsTest, MinimumAndMaximumTakeTheExtremeChannel) {
  // Of 40, 200 and 120 the least is 40 and the greatest 200. Alpha takes no part: at 255 it would
  // otherwise win the maximum.
  EXPECT_EQ(renderPixel("CIMinimumComponent", {40, 200, 120, 255}), cv::Vec4b(40, 40, 40, 255));
  EXPECT_EQ(renderPixel("CIMaximumComponent", {40, 200, 120, 255}), cv::Vec4b(200, 200, 200, 255));
}

TEST(BuiltinEffectsTest, InvertingTwiceGivesThePhotoBack) {
  const auto photo = testing::makeFixturePhoto(127, 40, true);
  const EffectImage once = *findBuiltinEffect("CIColorInvert")->applyDefaults(
      EffectImage::fromBitmap(photo));
  // The second inversion takes the first one's output directly, with no bitmap made in between.
  // The margin of 2 leaves room for rounding.
  const EffectImage twice = *findBuiltinEffect("CIColorInvert")->applyDefaults(once);
  EXPECT_LE(testing::maxChannelDifference(renderToBitmap(twice, twice.extent())->pixels(),
                                          photo->pixels()),
            2);
}

TEST(BuiltinEffectsTest, InvertMakesTheNegativeAsSeen) {
  // The values are inverted as stored, 128 to 127. Inverting the light instead would turn 0.216
  // into 0.784, which is seen as about 229. Alpha stays at 200.
  EXPECT_EQ(renderPixel("CIColorInvert", {0, 128, 255, 200}), cv::Vec4b(255, 127, 0, 200));
}

TEST(BuiltinEffectsTest, SepiaTurnsGreyBrown) {
  const auto p = renderPixel("CISepiaTone", {128, 128, 128, 255});
  // Index 2 is red and index 0 is blue, so brown means falling values from red through green to
  // blue. The gap of more than 20 asks for a tint that can be seen; the probe table expects 67,
  // 109, 144 for this grey, a gap of 77.
  EXPECT_GT(p[2], p[1]);
  EXPECT_GT(p[1], p[0]);
  EXPECT_GT(p[2] - p[0], 20);
}

TEST(BuiltinEffectsTest, ClampKeepsEveryChannelOffPaperWhiteAndInkBlack) {
  const cv::Mat out = renderEffect("CIColorClamp", testing::makeFixturePhoto(127, 40));
  double low = 0;
  double high = 0;
  // The picture becomes a table with one row per pixel, 127 × 40 = 5080 rows of four columns, and
  // the last column is cut off. Opaque alpha would otherwise be reported as a maximum of 255.
  cv::minMaxLoc(out.reshape(1, static_cast<int>(out.total())).colRange(0, 3).clone(), &low, &high);
  // The limits are 25.5 and 224.4 in bytes, so the margin admits 25 or 26 here and 224 or 225
  // below.
  EXPECT_NEAR(low, 0.10 * 255, 1);
  EXPECT_NEAR(high, 0.88 * 255, 1);
}

TEST(BuiltinEffectsTest, LinearToSrgbCurveBrightensMidTones) {
  // 128 is 0.216 of light; taken as an encoded value that light is 0.5 of light, seen as 188.
  EXPECT_NEAR(renderPixel("CILinearToSRGBToneCurve", {128, 128, 128, 255})[1], 188, 1);
  // Both ends of the curve stay where they are. The second check uses an alpha of 9 to show that
  // the curve leaves opacity alone and that nearly clear white is still white.
  EXPECT_EQ(renderPixel("CILinearToSRGBToneCurve", {0, 0, 0, 255}), cv::Vec4b(0, 0, 0, 255));
  EXPECT_EQ(renderPixel("CILinearToSRGBToneCurve", {255, 255, 255, 9}),
            cv::Vec4b(255, 255, 255, 9));
}

TEST(BuiltinEffectsTest, WhitePointMapsWhiteToAWarmWhite) {
  // The default white point as picked: 255, 237, 204.
  const auto p = renderPixel("CIWhitePointAdjust", {255, 255, 255, 255});
  // The pixel is stored blue first, so the picked colour is read from index 2 down to 0.
  EXPECT_EQ(p[2], 255);
  EXPECT_NEAR(p[1], 237, 1);
  EXPECT_NEAR(p[0], 204, 1);
}

TEST(BuiltinEffectsTest, PhotoEffectsKeepBlackBlackOrFadeIt) {
  // Fading looks lift black; the others keep it within a few levels.
  for (const std::string_view faded : {"CIPhotoEffectFade", "CIPhotoEffectInstant"}) {
    // Green stands for the level of black here. The probe table expects 36 for the fading look and
    // 23 for the instant one, both above this limit.
    EXPECT_GT(renderPixel(faded, {0, 0, 0, 255})[1], 15) << faded;
  }
  // Starts from 20 and not from 0, because this look has to pull dark greys down and not merely
  // leave black alone.
  EXPECT_LT(renderPixel("CIPhotoEffectNoir", {20, 20, 20, 255})[1], 5) << "deep blacks";
}

// Each colour effect pins what it makes of six probe colours (blue, green, red as stored), within
// two levels: an effect given another's curve or matrix fails here even where its character tests
// would still pass.
struct ProbeColours {
  // A view is enough because the names in the table are string literals, which last as long as the
  // program.
  std::string_view effect;
  // In the order of kProbes; the test pairs the two by index.
  std::array<cv::Vec3b, 6> expected;
};

// Black, white, mid grey, an orange, a sky blue and a leaf green.
const std::array<cv::Vec4b, 6> kProbes{cv::Vec4b{0, 0, 0, 255},      cv::Vec4b{255, 255, 255, 255},
                                       cv::Vec4b{128, 128, 128, 255}, cv::Vec4b{40, 90, 200, 255},
                                       cv::Vec4b{200, 160, 60, 255},  cv::Vec4b{60, 170, 80, 255}};

class EffectProbeColours : public ::testing::TestWithParam<ProbeColours> {};

// Each probe is drawn as a picture of its own, so a failure names the colour and the channel that
// went wrong. The colours may be off by 2, but opaque alpha has to stay exactly 255.
TEST_P(EffectProbeColours, MapEachProbeWhereTheEffectDoes) {
  for (std::size_t i = 0; i < kProbes.size(); ++i) {
    const cv::Vec4b out = renderPixel(GetParam().effect, kProbes[i]);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(out[c], GetParam().expected[i][c], 2) << "probe " << i << ", channel " << c;
    }
    EXPECT_EQ(out[3], 255) << "probe " << i;
  }
}

// Each row reads across the probes: black, white, grey, orange, blue, green. CIPhotoEffectChrome,
// for example, takes the orange {40, 90, 200} to {0, 72, 222}. When an effect's curve or matrix is
// changed on purpose, its row has to change with it.
INSTANTIATE_TEST_SUITE_P(
    BuiltinEffects, EffectProbeColours,
    ::testing::Values(
        ProbeColours{"CIPhotoEffectTransfer",
                     {{{15, 10, 15}, {209, 242, 255}, {109, 129, 143}, {54, 96, 204}, {165, 159, 95},
                       {70, 168, 108}}}},
        ProbeColours{"CIPhotoEffectTonal",
                     {{{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {121, 121, 121},
                       {156, 156, 156}, {157, 157, 157}}}},
        ProbeColours{"CIPhotoEffectProcess",
                     {{{31, 8, 0}, {245, 255, 229}, {138, 137, 110}, {54, 93, 193}, {201, 171, 30},
                       {72, 181, 51}}}},
        ProbeColours{"CIPhotoEffectNoir",
                     {{{0, 0, 0}, {255, 255, 255}, {114, 114, 114}, {130, 130, 130},
                       {141, 141, 141}, {140, 140, 140}}}},
        ProbeColours{"CIPhotoEffectMono",
                     {{{10, 10, 10}, {245, 245, 245}, {128, 128, 128}, {123, 123, 123},
                       {148, 148, 148}, {149, 149, 149}}}},
        ProbeColours{"CIPhotoEffectInstant",
                     {{{26, 23, 20}, {209, 242, 252}, {118, 136, 142}, {77, 111, 192},
                       {162, 161, 110}, {92, 168, 119}}}},
        ProbeColours{"CIPhotoEffectFade",
                     {{{36, 36, 36}, {245, 245, 245}, {141, 141, 141}, {106, 122, 179},
                       {185, 164, 124}, {124, 169, 130}}}},
        ProbeColours{"CIPhotoEffectChrome",
                     {{{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {0, 72, 222}, {219, 170, 0},
                       {0, 183, 42}}}},
        ProbeColours{"CISepiaTone",
                     {{{0, 0, 0}, {158, 224, 255}, {67, 109, 144}, {63, 104, 139}, {81, 128, 163},
                       {82, 129, 164}}}},
        ProbeColours{"CIColorCube",
                     {{{16, 10, 0}, {243, 253, 255}, {130, 131, 130}, {29, 99, 202}, {213, 157, 62},
                       {82, 167, 109}}}}),
    [](const ::testing::TestParamInfo<ProbeColours>& probe) {
      // Drops the leading "CI" that all names in the table share, so CISepiaTone is listed as
      // SepiaTone. Test names may hold only letters, digits and underscores.
      return std::string(probe.param.effect.substr(2));
    });

// Builds n³ entries with red running fastest, then green, then blue, so an entry sits at r + n·g +
// n²·b. For n = 5, r = 1, g = 2, b = 3 that is 1 + 10 + 75 = 86, holding 0.25, 0.5, 0.75. The
// order is part of the contract: swapping two loops would swap two channels. n has to be at least
// 2, because n − 1 divides.
std::vector<std::array<float, 3>> identityCube(int n) {
  std::vector<std::array<float, 3>> cube;
  for (int b = 0; b < n; ++b) {
    for (int g = 0; g < n; ++g) {
      for (int r = 0; r < n; ++r) {
        const auto at = [n](int i) { return static_cast<float>(i) / static_cast<float>(n - 1); };
        cube.push_back({at(r), at(g), at(b)});
      }
    }
  }
  return cube;
}

TEST(ColorCubeTest, ACubeOfItsOwnCoordinatesLeavesThePhoto) {
  const auto photo = testing::makeFixturePhoto(127, 40, true);
  // Blending linearly between neighbouring entries gives a colour back unchanged whatever the
  // spacing, so even the 8 corners of the smallest cube have to leave the photo within one level.
  for (const int n : {2, 5, 17}) {
    const auto output = effects::apply(EffectImage::fromBitmap(photo),
                                       effects::ColorCubeParams{n, identityCube(n)});
    ASSERT_TRUE(output);
    EXPECT_LE(testing::maxChannelDifference(renderToBitmap(*output, output->extent())->pixels(),
                                            photo->pixels()),
              1)
        << n;
  }
}

TEST(ColorCubeTest, RefusesDataThatDoesNotFitItsDimension) {
  const EffectImage image = EffectImage::fromBitmap(testing::makeFixturePhoto(4, 4));
  // A dimension of 4 needs 64 entries, and this cube brings 27.
  EXPECT_FALSE(effects::apply(image, effects::ColorCubeParams{4, identityCube(3)}));
  // Dimensions 1 and 65 are refused for themselves. Their data is empty, but so is that of the
  // last line, where a dimension of 2 is accepted; empty data alone is therefore no reason to
  // refuse.
  EXPECT_FALSE(effects::apply(image, effects::ColorCubeParams{1, {}}));
  EXPECT_FALSE(effects::apply(image, effects::ColorCubeParams{65, {}}));
  EXPECT_TRUE(effects::apply(image, effects::ColorCubeParams{2, {}}));
}

}  // namespace
}  // namespace drawlume
