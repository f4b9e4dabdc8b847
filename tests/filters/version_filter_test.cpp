/*
 * Checks the version filter on flat pictures, where one probed pixel stands for the whole result.
 * pixelWithLuma turns a wanted luma of linear light into an 8-bit colour, the filter renders it at
 * a given level, and the grey that comes out is compared with the value expected from that level's
 * two edges. Further tests cover the edge table, transparent input, levels that do not exist, and
 * the size and scale of the result.
 */
#include "filters/version_filter.h"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "filters/version_levels.h"
#include "tests/filters/pixel_probe.h"

namespace drawlume {
namespace {

// The colour near grey whose luma of linear light (Rec. 709 weights) is closest to `luma`, so
// the kernel sees the wanted luma although the input is stored in 8 bits.
cv::Vec4b pixelWithLuma(double luma, std::uint8_t alpha = 255) {
  // The nearest grey is the centre of the search; luma 0.5 gives 188. Greys alone are too coarse,
  // so nine values per channel, 729 colours in all, are tried around it.
  const int grey = static_cast<int>(std::lround(testing::linearToSrgb(luma) * 255));
  cv::Vec4b best;
  double bestError = std::numeric_limits<double>::max();
  for (int r = grey - 4; r <= grey + 4; ++r) {
    for (int g = grey - 4; g <= grey + 4; ++g) {
      for (int b = grey - 4; b <= grey + 4; ++b) {
        const double candidate = 0.2126 * testing::srgbToLinear(r / 255.0) +
                                 0.7152 * testing::srgbToLinear(g / 255.0) +
                                 0.0722 * testing::srgbToLinear(b / 255.0);
        if (std::abs(candidate - luma) < bestError) {
          bestError = std::abs(candidate - luma);
          best = cv::Vec4b(static_cast<uchar>(b), static_cast<uchar>(g), static_cast<uchar>(r),
                           alpha);
        }
      }
    }
  }
  return best;
}

// One luma put through one level. Level 1 has the edges 0.07 and 0.15, so 0.05 comes out black,
// 0.2 white, and the midpoint 0.11 as 188.
struct LumaCase {
  int level;
  double luma;
  int expected;  // the grey the user sees, of 255
};

void PrintTo(const LumaCase& c, std::ostream* out) {
  *out << "level " << c.level << ", luma " << c.luma;
}

// Half-way between the edges the smooth step gives 0.5 of light, which encodes to 188.
constexpr LumaCase kLumaCases[] = {
    {1, 0.05, 0},    {1, 0.11, 188}, {1, 0.2, 255},  {2, 0.1, 0},    {2, 0.15, 188},
    {3, 0.24, 188},  {3, 0.45, 255}, {4, 0.35, 188}, {4, 0.6, 255},  {5, 0.385, 188},
    {5, 0.2, 0},     {1, 0.0, 0},    {5, 1.0, 255},
};

class VersionLumaTest : public ::testing::TestWithParam<LumaCase> {};

TEST_P(VersionLumaTest, ThresholdsTheLumaOfLight) {
  const auto input = Image(testing::solidBitmap(3, 2, pixelWithLuma(GetParam().luma)));
  const ImagePtr version = applyVersionFilter(GetParam().level, input);
  ASSERT_NE(version, nullptr);
  const auto pixel = version->storedPixels().at<cv::Vec4b>(1, 2);
  // Allows for the small error left by the 8-bit input, which the narrow step magnifies: at level
  // 1 the whole range from black to white spans only 0.08 of luma.
  EXPECT_NEAR(pixel[0], GetParam().expected, 2);
  EXPECT_EQ(pixel[0], pixel[1]);
  EXPECT_EQ(pixel[1], pixel[2]);
  EXPECT_EQ(pixel[3], 255);
}

INSTANTIATE_TEST_SUITE_P(Levels, VersionLumaTest, ::testing::ValuesIn(kLumaCases));

// Pins the lowest and the highest level, because the expected greys above are worked out from
// these edges.
TEST(VersionFilterTest, EdgesAreTheLevelTable) {
  EXPECT_DOUBLE_EQ(versionEdges(1)->inputEdgeO, 0.07);
  EXPECT_DOUBLE_EQ(versionEdges(1)->inputEdge1, 0.15);
  EXPECT_DOUBLE_EQ(versionEdges(5)->inputEdgeO, 0.22);
  EXPECT_DOUBLE_EQ(versionEdges(5)->inputEdge1, 0.55);
}

// The colour keeps its luma under every alpha because solidBitmap stores straight alpha. Even a
// fully transparent input must give an opaque picture.
TEST(VersionFilterTest, IsOpaqueWhereTheInputWasTransparent) {
  for (const int alpha : {0, 1, 128}) {
    const auto input = Image(testing::solidBitmap(5, 4, pixelWithLuma(0.5, static_cast<std::uint8_t>(alpha))));
    const ImagePtr version = applyVersionFilter(2, input);
    ASSERT_NE(version, nullptr);
    cv::Mat alphas;
    cv::extractChannel(version->storedPixels(), alphas, 3);
    // The comparison marks each pixel whose alpha is not 255, so a count of zero covers the whole
    // picture and not just one probe.
    EXPECT_EQ(cv::countNonZero(alphas != 255), 0) << "input alpha " << alpha;
    EXPECT_TRUE(version->isOpaque());
  }
}

// Both forms must refuse the level: applyVersionFilter with null, renderVersionFilter with a
// reason in its error. Level 5 at the end shows that the upper bound itself is accepted.
TEST(VersionFilterTest, HasNoLevelOutsideOneToFive) {
  const auto input = Image(testing::solidBitmap(2, 2, cv::Vec4b(90, 90, 90, 255)));
  for (const int level : {-1, 0, 6, 100}) {
    EXPECT_EQ(applyVersionFilter(level, input), nullptr) << level;
    const auto rendered = renderVersionFilter(level, input);
    ASSERT_FALSE(rendered) << level;
    EXPECT_NE(rendered.error().find("no such level"), std::string::npos) << rendered.error();
  }
  EXPECT_NE(applyVersionFilter(5, input), nullptr);
}

// The input has scale 2, but the result keeps its 127 × 13 stored pixels and reports scale 1, so
// its size in points is not that of the input.
TEST(VersionFilterTest, KeepsThePictureSizeAtScaleOne) {
  const auto input = Image(testing::solidBitmap(127, 13, cv::Vec4b(10, 200, 30, 255)), 2.0);
  const ImagePtr version = applyVersionFilter(4, input);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->storedWidth(), 127);
  EXPECT_EQ(version->storedHeight(), 13);
  EXPECT_EQ(version->scale(), 1.0);
}

}  // namespace
}  // namespace drawlume
