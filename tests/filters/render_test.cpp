// The fast render path (row bands on the thread pool, transfer tables, curve tables, vectorised
// rows) against the plain reference path (one pixel at a time, exact formulas).

#include "platform/effects/render.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "filters/gradient_filter.h"
#include "filters/version_filter.h"
#include "platform/effects/builtin_effects.h"
#include "platform/effects/render_target.h"
#include "tests/filters/fixture_photo.h"
#include "tests/filters/pixel_probe.h"

namespace drawlume {
namespace {

// Every 8-bit value in every channel: rows of grey, red, green and blue ramps, and their mixes.
std::shared_ptr<const Bitmap> everyLevel() {
  // Rows 0 to 3 are opaque; rows 4 and 5 vary alpha along with the colour. At x = 10, row 4 holds
  // green 245 over alpha 10, a pair that straight alpha can hold and premultiplied alpha cannot.
  cv::Mat pixels(6, 256, CV_8UC4);
  for (int x = 0; x < 256; ++x) {
    const auto v = static_cast<uchar>(x);
    const auto w = static_cast<uchar>(255 - x);
    pixels.at<cv::Vec4b>(0, x) = {v, v, v, 255};
    pixels.at<cv::Vec4b>(1, x) = {0, 0, v, 255};
    pixels.at<cv::Vec4b>(2, x) = {0, v, 0, 255};
    pixels.at<cv::Vec4b>(3, x) = {v, 0, 0, 255};
    pixels.at<cv::Vec4b>(4, x) = {v, w, v, v};
    pixels.at<cv::Vec4b>(5, x) = {w, v, static_cast<uchar>(x / 2), w};
  }
  return std::make_shared<const Bitmap>(pixels);
}

// Holds a maker rather than a bitmap, so a picture is built when its test runs, not when the suite
// is registered.
struct Picture {
  std::string name;
  std::function<std::shared_ptr<const Bitmap>()> make;
};

// The list is built on the first call and shared afterwards.
const std::vector<Picture>& pictures() {
  static const std::vector<Picture> list{
      {"OnePixel", [] { return testing::makeFixturePhoto(1, 1); }},
      {"Odd13x7", [] { return testing::makeFixturePhoto(13, 7); }},
      {"Photo127x40", [] { return testing::makeFixturePhoto(127, 40); }},
      {"Translucent127x13", [] { return testing::makeFixturePhoto(127, 13, true); }},
      {"EveryLevel", everyLevel},
  };
  return list;
}

// One stack of effects under test. An empty result means that a stage gave no picture, which the
// test reports as a failure.
struct Chain {
  std::string name;
  std::function<std::optional<EffectImage>(const EffectImage&)> apply;
};

// Gives the effect stacks to compare: no stage, each built-in effect alone with its defaults, the
// five version levels, the gradient, and mixed sequences.
std::vector<Chain> chains() {
  std::vector<Chain> list;
  list.push_back({"Nothing", [](const EffectImage& in) { return in; }});
  for (const BuiltinEffect& effect : builtinEffects()) {
    list.push_back({std::string(effect.name), effect.applyDefaults});
  }
  for (int level = 1; level <= 5; ++level) {
    // The level is captured by value because the stored function outlives this turn of the loop.
    list.push_back({"Version" + std::to_string(level),
                    [level](const EffectImage& in) { return versionImage(level, in); }});
  }
  list.push_back({"Gradient", [](const EffectImage& in) {
                    GradientFilter filter;
                    filter.inputImage = in;
                    return filter.outputImage();
                  }});
  list.push_back({"SepiaThenInvertThenCube", [](const EffectImage& in) {
                    auto sepia = findBuiltinEffect("CISepiaTone")->applyDefaults(in);
                    auto inverted = findBuiltinEffect("CIColorInvert")->applyDefaults(*sepia);
                    return findBuiltinEffect("CIColorCube")->applyDefaults(*inverted);
                  }});
  // Chains the table renderer folds into one set of tables: stages channel by channel before and
  // after a mix, an extreme channel or a cube; and one it must leave to the float path (an
  // extreme channel after a channel stage).
  const auto sequence = [](std::vector<std::string_view> names) {
    // The names are copied into the returned function, which outlives this call. The views stay
    // valid because the callers below pass string literals.
    return [names](const EffectImage& in) {
      std::optional<EffectImage> image = in;
      for (const std::string_view name : names) {
        // After a stage that gives nothing, the remaining ones are skipped and the empty result
        // reaches the test's ASSERT_TRUE.
        if (image) image = findBuiltinEffect(name)->applyDefaults(*image);
      }
      return image;
    };
  };
  list.push_back({"WhitePointThenCubeThenInvert",
                  sequence({"CIWhitePointAdjust", "CIColorCube", "CIColorInvert"})});
  list.push_back({"ClampThenChromeThenLinearCurve",
                  sequence({"CIColorClamp", "CIPhotoEffectChrome", "CILinearToSRGBToneCurve"})});
  // The extreme channel comes first here, so the inversion after it can still be folded into the
  // tables.
  list.push_back({"MaximumThenInvert", sequence({"CIMaximumComponent", "CIColorInvert"})});
  // The reverse order: the minimum needs all three channels after the clamp has changed them, so
  // this is the chain meant for the float path.
  list.push_back({"ClampThenMinimum", sequence({"CIColorClamp", "CIMinimumComponent"})});
  list.push_back({"NoirThenSepia", sequence({"CIPhotoEffectNoir", "CISepiaTone"})});
  return list;
}

// gtest finds these overloads through the argument's namespace and names the failing parameter
// with them instead of dumping its bytes.
void PrintTo(const Chain& chain, std::ostream* out) { *out << chain.name; }
void PrintTo(const Picture& picture, std::ostream* out) { *out << picture.name; }

// Each test takes one pair from the cross product of chains and pictures.
class RenderPathTest : public ::testing::TestWithParam<std::tuple<Chain, Picture>> {};

TEST_P(RenderPathTest, FastPathMatchesReference) {
  const auto& [chain, picture] = GetParam();
  const std::optional<EffectImage> output = chain.apply(EffectImage::fromBitmap(picture.make()));
  ASSERT_TRUE(output);
  // Both paths render the same image over the same rectangle, so the results have equal sizes, as
  // maxChannelDifference requires.
  const auto fast = renderToBitmap(*output, output->extent());
  const auto reference = renderToBitmapReference(*output, output->extent());
  ASSERT_NE(fast, nullptr);
  ASSERT_NE(reference, nullptr);
  // Tables stand in for pow: one level of 255 is the rounding of the final encoding, the other
  // the interpolation of curve tables in deep shadows.
  EXPECT_LE(testing::maxChannelDifference(fast->pixels(), reference->pixels()), 2);
  EXPECT_EQ(fast->isOpaque(), reference->isOpaque());
}

INSTANTIATE_TEST_SUITE_P(AllStages, RenderPathTest,
                         ::testing::Combine(::testing::ValuesIn(chains()),
                                            ::testing::ValuesIn(pictures())),
                         [](const auto& instance) {
                           // Joins both names, as in Version3_Odd13x7. Test names must be unique
                           // and may hold only letters, digits and underscores, so the names of
                           // chains and pictures have to keep to that as well.
                           return std::get<0>(instance.param).name + "_" +
                                  std::get<1>(instance.param).name;
                         });

// With no stage there is nothing to round, so the match must be exact instead of within the 2
// levels that the chains above are allowed. The partly transparent photo makes any needless
// conversion of colour or alpha show up.
TEST(RenderTest, WithoutStagesGivesBackTheStoredPixels) {
  const auto photo = testing::makeFixturePhoto(127, 40, true);
  const auto rendered = renderToBitmap(EffectImage::fromBitmap(photo), {0, 0, 127, 40});
  EXPECT_EQ(testing::maxChannelDifference(rendered->pixels(), photo->pixels()), 0);
}

TEST(RenderTest, AreaOutsideTheExtentIsTransparent) {
  const auto photo = testing::makeFixturePhoto(20, 10);
  const EffectImage image = *findBuiltinEffect("CISepiaTone")->applyDefaults(
      EffectImage::fromBitmap(photo));
  const auto inside = renderToBitmap(image, {0, 0, 20, 10});
  // The rectangle covers columns -5 to 24 and rows 2 to 13 of a 20 × 10 picture. The picture
  // therefore fills columns 5 to 24 and rows 0 to 7 of the result, and both corners probed below
  // lie outside it.
  const auto beyond = renderToBitmap(image, {-5, 2, 30, 12});
  const auto beyondReference = renderToBitmapReference(image, {-5, 2, 30, 12});
  ASSERT_NE(beyond, nullptr);
  EXPECT_EQ(beyond->width(), 30);
  EXPECT_EQ(beyond->height(), 12);
  EXPECT_FALSE(beyond->isOpaque());
  EXPECT_EQ(beyond->pixels().at<cv::Vec4b>(0, 0), cv::Vec4b(0, 0, 0, 0));
  EXPECT_EQ(beyond->pixels().at<cv::Vec4b>(11, 29), cv::Vec4b(0, 0, 0, 0));
  // Output pixel (5, 0) is picture pixel (0, 2), so these two 20 × 8 areas show the same pixels.
  // Where the requested rectangle starts must not change a pixel's value.
  EXPECT_EQ(testing::maxChannelDifference(beyond->pixels()(cv::Rect(5, 0, 20, 8)),
                                          inside->pixels()(cv::Rect(0, 2, 20, 8))),
            0);
  EXPECT_LE(testing::maxChannelDifference(beyond->pixels(), beyondReference->pixels()), 2);
}

// A refused rectangle gives null, not an empty bitmap. The sides are tested one at a time, each
// just past its limit: 0 or -1 at the low end and kMaxRenderSide + 1 at the high end.
TEST(RenderTest, RefusesEmptyAndOversizedRectangles) {
  const EffectImage image = EffectImage::fromBitmap(testing::makeFixturePhoto(4, 4));
  EXPECT_EQ(renderToBitmap(image, {0, 0, 0, 4}), nullptr);
  EXPECT_EQ(renderToBitmap(image, {0, 0, 4, -1}), nullptr);
  EXPECT_EQ(renderToBitmap(image, {0, 0, kMaxRenderSide + 1, 4}), nullptr);
  EXPECT_EQ(renderToBitmap(image, {0, 0, 4, kMaxRenderSide + 1}), nullptr);
  EXPECT_EQ(renderToBitmapReference(image, {0, 0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace drawlume
