// Build-time texture synthesis: the random generator, the wrap-around canvas and the tiles the
// designs draw with.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "models/designs/tiles.h"
#include "models/kit/texture.h"

namespace drawlume::models::testing {
namespace {

using modelkit::Rng;
using modelkit::Tile;
using modelkit::TileCanvas;

TEST(Rng, SameSeedSameSequenceOtherSeedOtherSequence) {
  Rng a(42), b(42), c(43);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const auto va = a.next();
    EXPECT_EQ(va, b.next());
    // All three generators advance once per round, so draws are compared at equal positions. The
    // final count demands that seeds 42 and 43 differ at every one of the 100 positions, not just
    // somewhere.
    differences += va != c.next();
  }
  EXPECT_EQ(differences, 100);
}

TEST(Rng, UniformStaysInRangeAndIsEven) {
  Rng rng(1);
  constexpr int kDraws = 20000;
  std::array<int, 10> buckets{};
  for (int i = 0; i < kDraws; ++i) {
    const float u = rng.uniform();
    ASSERT_GE(u, 0.0f);
    // Has to be an ASSERT: a draw of exactly 1 would index buckets[10], one past the end.
    ASSERT_LT(u, 1.0f);
    ++buckets[static_cast<std::size_t>(u * 10)];
  }
  // Each bucket expects 2000 draws and may be off by 400. The fixed seed makes the outcome
  // repeatable.
  for (int count : buckets) EXPECT_NEAR(count, kDraws / 10, kDraws / 50);
}

TEST(TileCanvas, StrokesWrapAroundTheEdges) {
  TileCanvas canvas(32, 0.0f);
  // The stroke runs from x = -4 to 4 on a canvas 32 wide, so its part at x = -3 belongs in column
  // 29. The two zero checks below show that the middle of the row and a distant row stay
  // untouched.
  canvas.segment({-4.0f, 10.0f}, {4.0f, 10.0f}, 2.0f, 1.0f);
  // The part left of x = 0 lands at the right edge of the same row.
  EXPECT_GT(canvas.at(29, 9), 0.5f);
  EXPECT_GT(canvas.at(2, 9), 0.5f);
  EXPECT_EQ(canvas.at(16, 9), 0.0f);
  EXPECT_EQ(canvas.at(2, 20), 0.0f);
}

// Overlapping strokes keep the larger value, so the 0.2 disc leaves 0.4 standing, while a polygon
// fill replaces what it covers even with the lower 0.1. The corner pixel lies outside both shapes
// and keeps the background.
TEST(TileCanvas, FillPaintsOverAndStrokesKeepTheStrongest) {
  TileCanvas canvas(16, 0.0f);
  canvas.disc({8.0f, 8.0f}, 3.0f, 0.4f);
  canvas.disc({8.0f, 8.0f}, 3.0f, 0.2f);
  EXPECT_FLOAT_EQ(canvas.at(8, 8), 0.4f);
  const std::array<modelkit::Point, 4> square{{{4, 4}, {12, 4}, {12, 12}, {4, 12}}};
  canvas.fillPolygon(square, 0.1f);
  EXPECT_FLOAT_EQ(canvas.at(8, 8), 0.1f);
  EXPECT_FLOAT_EQ(canvas.at(1, 1), 0.0f);
}

// Holds a factory instead of a finished tile, so synthesis happens inside the test that needs it
// and each call builds afresh, which the repeatability test depends on.
struct TileCase {
  std::string name;
  std::function<Tile()> make;
};

void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

class Tiles : public ::testing::TestWithParam<TileCase> {};

// Mean absolute difference between two columns over all rows of a row-major tile. The columns
// needn't be neighbours: the seam check passes the last and the first.
double meanStep(const Tile& t, int x0, int x1) {
  double sum = 0;
  for (std::int64_t y = 0; y < t.height; ++y) {
    sum += std::abs(t.values[static_cast<std::size_t>(y * t.width + x0)] -
                    t.values[static_cast<std::size_t>(y * t.width + x1)]);
  }
  return sum / static_cast<double>(t.height);
}

// Crossing from the last column to the first is no rougher than crossing any other column pair,
// so repeats of the tile show no seam.
TEST_P(Tiles, AreSeamless) {
  const Tile t = GetParam().make();
  // Guards the indexing in meanStep, which trusts width and height.
  ASSERT_EQ(static_cast<std::int64_t>(t.values.size()), t.width * t.height);
  double typical = 0;
  for (int x = 0; x + 1 < t.width; ++x) typical += meanStep(t, x, x + 1);
  typical /= static_cast<double>(t.width - 1);
  // The seam may be up to twice as rough as the average of the width - 1 inner steps: an average
  // of 0.05 allows just under 0.101. The added 1e-3 lets a flat tile pass, where both sides would
  // otherwise be 0.
  EXPECT_LT(meanStep(t, static_cast<int>(t.width) - 1, 0), 2.0 * typical + 1e-3);
}

TEST_P(Tiles, AreTheSameOnEveryBuild) {
  // Compares floats exactly, since both calls run with the same arguments and seed; any state
  // carried from one call to the next would show here.
  EXPECT_EQ(GetParam().make().values, GetParam().make().values);
}

INSTANTIATE_TEST_SUITE_P(
    Texture, Tiles,
    ::testing::Values(
        TileCase{"paper", [] { return tiles::paperGrain(96, 1); }},
        TileCase{"hatching", [] { return tiles::hatching(96, {}, 2); }},
        TileCase{"curls", [] { return tiles::curls(96, 8.0f, 2.0f, 3); }},
        TileCase{"hair", [] { return tiles::hairStrokes(96, 30.0f, 20.0f, 2.0f, 4); }},
        TileCase{"scales", [] { return tiles::fishScales(96, 32, 2.0f); }},
        TileCase{"leaf outlines", [] { return tiles::leaves(96, 30.0f, 2.0f, 5).outline; }},
        TileCase{"feathers", [] { return tiles::feathers(96, 30.0f, 2.0f, 6); }},
        TileCase{"stone", [] { return tiles::stone(96, 4, 7); }}),
    [](const auto& testInfo) {
      std::string name = testInfo.param.name;
      // GoogleTest rejects spaces in parameter names, so "leaf outlines" is registered as
      // leaf_outlines.
      for (auto& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

class ThresholdTiles : public ::testing::TestWithParam<TileCase> {};

// Ink coverage (pixels whose threshold exceeds the tone) grows steadily as the tone darkens,
// from bare paper near white to most of the tile in the darkest tones.
TEST_P(ThresholdTiles, CoverageGrowsAsToneDarkens) {
  const Tile t = GetParam().make();
  // Share of values strictly above the tone: thresholds 0.2, 0.5, 0.8 and 0.9 at tone 0.7 give
  // 0.5.
  auto coverage = [&](float tone) {
    return static_cast<double>(std::ranges::count_if(t.values, [&](float v) { return v > tone; })) /
           static_cast<double>(t.values.size());
  };
  EXPECT_LT(coverage(0.95f), 0.02);
  EXPECT_GT(coverage(0.1f), 0.3);
  // Requires thresholds spread between the two tones. A tile holding only 0 and 0.9 could meet
  // both limits above, yet its coverage is equal at 0.1 and 0.7, so it fails here.
  EXPECT_GT(coverage(0.1f), coverage(0.7f) + 0.2);
  double previous = 0;
  // Walks from light to dark. The first tone is compared with 0 and each later one with the tone
  // before it; equal coverage passes.
  for (float tone = 0.9f; tone >= 0.1f; tone -= 0.2f) {
    const double c = coverage(tone);
    EXPECT_GE(c, previous) << "tone " << tone;
    previous = c;
  }
}

// These names go to GoogleTest unchanged, so a new case needs one without spaces. The leaves are
// tested by their fill here, and by their outline in the seam suite.
INSTANTIATE_TEST_SUITE_P(
    Texture, ThresholdTiles,
    ::testing::Values(TileCase{"hatching", [] { return tiles::hatching(144, {}, 2); }},
                      TileCase{"curls", [] { return tiles::curls(144, 8.0f, 2.0f, 3); }},
                      TileCase{"hair", [] { return tiles::hairStrokes(144, 30.0f, 20.0f, 2.0f, 4); }},
                      TileCase{"scales", [] { return tiles::fishScales(128, 32, 2.4f); }},
                      TileCase{"leaves", [] { return tiles::leaves(144, 30.0f, 2.0f, 5).fill; }},
                      TileCase{"feathers", [] { return tiles::feathers(144, 30.0f, 2.0f, 6); }}),
    [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
}  // namespace drawlume::models::testing
