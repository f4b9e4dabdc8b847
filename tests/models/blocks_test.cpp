// The reusable blocks, run through OpenCV DNN and checked against properties and OpenCV's own
// image functions.
#include <array>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "models/kit/blocks.h"
#include "tests/models/net_helpers.h"

namespace drawlume::models::testing {
namespace {

namespace blocks = modelkit::blocks;
using modelkit::GraphBuilder;
using modelkit::Tensor;

// A horizontal ramp from 0 to 1 over `width` columns.
cv::Mat ramp(int width, int height) {
  // Column x holds x / (width − 1), so the width must be at least 2. With 255 columns neighbours
  // differ by 1/254.
  cv::Mat picture(height, width, CV_32F);
  for (int x = 0; x < width; ++x) picture.col(x).setTo(static_cast<double>(x) / (width - 1));
  return picture;
}

class GaussianBlurSigma : public ::testing::TestWithParam<float> {};

// The blur's impulse response keeps its mass and has the requested spread (the binomial pyramid
// approximates a Gaussian; 20% covers the rounding to whole passes). A pyramid is not shift
// invariant, so the impulse visits every phase of a 16-pixel block and the response must be
// centred on average.
TEST_P(GaussianBlurSigma, ImpulseResponseHasRequestedSpread) {
  const float sigma = GetParam();
  GraphBuilder g("blur");
  const auto x = g.input("x", {1, 1, 192, 192});
  g.output(blocks::gaussianBlur(g, x, sigma), "y");
  auto net = loadNet(g.model("blur"));
  double offsetSum = 0;
  for (int phase = 0; phase < 16; ++phase) {
    // Positions 88 to 103 stay at least 88 pixels from every border, which is 5.5 times the
    // largest sigma tested, so hardly any of the response is lost at the edges. The impulse moves
    // along the diagonal and so shifts in both directions at once.
    const int at = 88 + phase;
    cv::Mat impulse = cv::Mat::zeros(192, 192, CV_32F);
    impulse.at<float>(at, at) = 1.0f;
    const cv::Mat response = fromBlob(forward(net, toBlob(impulse), "x"));
    // This has to hold before the moments below mean anything: they are plain weighted sums, not
    // divided by the mass. Hence an ASSERT rather than an EXPECT.
    const double mass = cv::sum(response)[0];
    ASSERT_NEAR(mass, 1.0, 1e-3) << "phase " << phase;
    // Adding up the rows leaves a single row, the horizontal profile of the response, whose spread
    // is the sigma along x.
    const cv::Mat columnSums = [&] { cv::Mat c; cv::reduce(response, c, 0, cv::REDUCE_SUM); return c; }();
    // The first moment gives the centre. It must be complete before the second loop, which sums
    // squared distances from it; the root of that variance is compared with sigma.
    double centre = 0, spread = 0;
    for (int i = 0; i < columnSums.cols; ++i) centre += i * static_cast<double>(columnSums.at<float>(0, i));
    for (int i = 0; i < columnSums.cols; ++i) {
      spread += (i - centre) * (i - centre) * static_cast<double>(columnSums.at<float>(0, i));
    }
    EXPECT_NEAR(std::sqrt(spread), sigma, 0.2 * sigma) << "phase " << phase;
    offsetSum += centre - at;
  }
  // A single phase may sit off its impulse, but over a whole block of 16 the shifts must cancel to
  // within a tenth of a pixel.
  EXPECT_NEAR(offsetSum / 16.0, 0.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Blocks, GaussianBlurSigma,
                         ::testing::Values(0.7f, 1.0f, 1.5f, 2.0f, 3.0f, 5.0f, 8.0f, 16.0f));

TEST(Blocks, BlurKeepsFlatAreasFlatAwayFromTheBorder) {
  const cv::Mat flat(96, 96, CV_32FC3, cv::Scalar(0.2, 0.5, 0.9));
  const cv::Mat blurred = runBody(flat, [](GraphBuilder& g, const Tensor& x) {
    return blocks::gaussianBlur(g, x, 6.0f);
  });
  // The middle third lies 32 pixels from each side, more than five times the sigma of 6, so the
  // way the blur treats the border does not reach it.
  const cv::Rect inside(32, 32, 32, 32);
  EXPECT_LT(cv::norm(blurred(inside), flat(inside), cv::NORM_INF), 1e-4);
}

class Posterize : public ::testing::TestWithParam<int> {};

// Most of a ramp lands on the levels k / (levels − 1), and every level is used.
TEST_P(Posterize, RampFallsOntoEvenlySpacedLevels) {
  const int levels = GetParam();
  const cv::Mat out = runBody(ramp(255, 1), [&](GraphBuilder& g, const Tensor& x) {
    return blocks::posterize(g, x, levels, 10.0f);
  });
  std::vector<int> used(static_cast<std::size_t>(levels), 0);
  int onLevel = 0;
  for (int x = 0; x < out.cols; ++x) {
    // Scaled so that the levels become whole numbers: with 3 levels, 0, 0.5 and 1 turn into 0, 1
    // and 2.
    const float v = out.at<float>(0, x) * static_cast<float>(levels - 1);
    const float nearest = std::round(v);
    // The tolerance is scaled by the same factor, so it remains 0.02 of the output range for any
    // number of levels.
    if (std::abs(v - nearest) < 0.02f * static_cast<float>(levels - 1)) {
      ++onLevel;
      ++used[static_cast<std::size_t>(nearest)];
    }
  }
  // The steps between levels are soft, so some pixels may fall between them: more than 204 of the
  // 255 columns must sit on a level.
  EXPECT_GT(onLevel, out.cols * 8 / 10);
  for (int k = 0; k < levels; ++k) EXPECT_GT(used[static_cast<std::size_t>(k)], 0) << "level " << k;
}

INSTANTIATE_TEST_SUITE_P(Blocks, Posterize, ::testing::Values(2, 3, 5, 8));

TEST(Blocks, GradientMapHitsItsStopsAndHoldsItsEnds) {
  const std::array stops{blocks::GradientStop{0.2f, {0.1f, 0.2f, 0.3f}},
                         blocks::GradientStop{0.5f, {0.9f, 0.1f, 0.4f}},
                         blocks::GradientStop{0.9f, {0.3f, 1.0f, 0.0f}}};
  // One value below the first stop, the three stops, one midpoint and two values past the last
  // stop. At 0.35, half-way from 0.2 to 0.5, the colour is the average of the two stops: (0.5,
  // 0.15, 0.35).
  cv::Mat values = (cv::Mat_<float>(1, 7) << -1.0f, 0.2f, 0.35f, 0.5f, 0.9f, 1.0f, 3.0f);
  const cv::Mat out = runBody(values, [&](GraphBuilder& g, const Tensor& x) {
    return blocks::gradientMap(g, x, stops);
  });
  const cv::Vec3f expected[] = {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, {0.5f, 0.15f, 0.35f},
                                {0.9f, 0.1f, 0.4f}, {0.3f, 1.0f, 0.0f}, {0.3f, 1.0f, 0.0f},
                                {0.3f, 1.0f, 0.0f}};
  for (int i = 0; i < values.cols; ++i) {
    EXPECT_LT(cv::norm(out.at<cv::Vec3f>(0, i) - expected[i]), 1e-4) << "value " << values.at<float>(0, i);
  }
}

TEST(Blocks, CurvePassesThroughItsPointsInEveryChannel) {
  const std::array<std::array<float, 2>, 3> points{{{0.1f, 0.0f}, {0.4f, 0.9f}, {0.8f, 1.0f}}};
  cv::Mat values(1, 5, CV_32FC2);
  // Inputs before, on, between and after the points. 0.25 is half-way from 0.1 to 0.4, so a
  // straight segment gives half of 0.9, which is 0.45; outside the points the end values hold.
  const float xs[] = {0.0f, 0.1f, 0.25f, 0.4f, 0.95f};
  const float ys[] = {0.0f, 0.0f, 0.45f, 0.9f, 1.0f};
  // Both channels get the same input, so they must give the same output.
  for (int i = 0; i < 5; ++i) values.at<cv::Vec2f>(0, i) = {xs[i], xs[i]};
  const cv::Mat out = runBody(values, [&](GraphBuilder& g, const Tensor& x) {
    return blocks::curve(g, x, points);
  });
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(out.at<cv::Vec2f>(0, i)[0], ys[i], 1e-5);
    EXPECT_NEAR(out.at<cv::Vec2f>(0, i)[1], ys[i], 1e-5);
  }
}

TEST(Blocks, ThresholdInkFallsAsToneRises) {
  // Channel 0 is the tone, channel 1 the threshold map.
  cv::Mat pairs(1, 5, CV_32FC2);
  // The tones lie evenly around the threshold of 0.5. At the threshold the ink is one half, and at
  // tones 0 and 1 it has fully reached 1 and 0.
  const float tones[] = {0.0f, 0.45f, 0.5f, 0.55f, 1.0f};
  for (int i = 0; i < 5; ++i) pairs.at<cv::Vec2f>(0, i) = {tones[i], 0.5f};
  // runBody feeds a single picture, so tone and threshold travel as two channels and are split
  // again inside the graph.
  const cv::Mat ink = runBody(pairs, [](GraphBuilder& g, const Tensor& x) {
    return blocks::thresholdInk(g, g.sliceChannels(x, 0, 1), g.sliceChannels(x, 1, 2), 10.0f);
  });
  EXPECT_FLOAT_EQ(ink.at<float>(0, 0), 1.0f);
  EXPECT_NEAR(ink.at<float>(0, 2), 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(ink.at<float>(0, 4), 0.0f);
  // The tones rise with i, so each ink value may at most equal the one before it.
  for (int i = 1; i < 5; ++i) EXPECT_LE(ink.at<float>(0, i), ink.at<float>(0, i - 1));
}

// A dark vertical line on white paper.
cv::Mat lineOnPaper() {
  cv::Mat picture(64, 64, CV_32F, cv::Scalar(0.95));
  // The end of a column range is exclusive: the line covers columns 30 to 32.
  picture.colRange(30, 33).setTo(0.15);
  return picture;
}

TEST(Blocks, LineExtractorsDrawLinesAndLeavePaperWhite) {
  // Both extractors answer to the same contract, dark lines on white, so they share one set of
  // checks.
  const std::vector<std::pair<std::string, std::function<Tensor(GraphBuilder&, const Tensor&)>>> extractors{
      {"xdog", [](GraphBuilder& g, const Tensor& x) { return blocks::xdog(g, x, {.sigma = 1.0f, .phi = 40.0f}); }},
      {"dodge", [](GraphBuilder& g, const Tensor& x) { return blocks::dodgeLines(g, x, 4.0f); }}};
  for (const auto& [name, body] : extractors) {
    const cv::Mat lines = runBody(lineOnPaper(), body);
    double lo = 0;
    // Looks two columns past the line on either side, since an extractor may draw at the edges of
    // a stroke instead of its middle.
    cv::minMaxLoc(lines.colRange(28, 35), &lo);
    EXPECT_LT(lo, 0.5) << name;
    // A patch of bare paper, columns 4 to 15, well away from the line and the picture's border,
    // where the output must be almost pure white.
    EXPECT_GT(cv::mean(lines(cv::Rect(4, 16, 12, 32)))[0], 0.97) << name;
  }
}

TEST(Blocks, SoftKuwaharaSmoothsNoiseButKeepsEdges) {
  cv::Mat step(64, 64, CV_32FC3, cv::Scalar::all(0.2));
  step.colRange(32, 64).setTo(cv::Scalar::all(0.8));
  cv::Mat noise(step.size(), CV_32FC3);
  // The fixed seed gives the same noise on every run, so the limits below are tested against the
  // same picture.
  cv::RNG(3).fill(noise, cv::RNG::NORMAL, 0.0, 0.05);
  const cv::Mat noisy = step + noise;
  const cv::Mat flat = runBody(noisy, [](GraphBuilder& g, const Tensor& x) {
    return blocks::softKuwahara(g, x, 3, 400.0f);
  });
  // The patches keep 8 pixels from the border and from the edge at column 32, so their deviation
  // measures noise and not the step.
  const cv::Rect left(8, 8, 16, 48), right(40, 8, 16, 48);
  cv::Scalar mean, inSd, outSd;
  cv::meanStdDev(noisy(left), mean, inSd);
  cv::meanStdDev(flat(left), mean, outSd);
  EXPECT_LT(outSd[0], 0.6 * inSd[0]);
  // Across the edge, within two pixels, the full step survives.
  const double across = cv::mean(flat(cv::Rect(34, 8, 1, 48)))[0] - cv::mean(flat(cv::Rect(29, 8, 1, 48)))[0];
  // The step is 0.8 − 0.2 = 0.6, so at least 0.51 must remain between columns 29 and 34. A plain
  // blur that removed as much noise would spread the step wider.
  EXPECT_GT(across, 0.85 * 0.6);
}

class StrokeDirection : public ::testing::TestWithParam<int> {};

// Stripes running at the angle of direction k make direction k win.
TEST_P(StrokeDirection, StripesPickTheirOwnDirection) {
  const int k = GetParam();
  // Directions are 45° apart. Rows count downwards, so k = 1 runs down to the right; k = 0 gives
  // horizontal stripes and k = 2 vertical ones.
  const double angle = std::numbers::pi * k / 4.0;
  cv::Mat stripes(96, 96, CV_32F);
  for (int y = 0; y < stripes.rows; ++y) {
    for (int x = 0; x < stripes.cols; ++x) {
      // Distance across the stripes, i.e. along the normal of the stroke direction.
      const double across = -x * std::sin(angle) + y * std::cos(angle);
      // A sine with a period of 9 pixels between 0.1 and 0.9.
      stripes.at<float>(y, x) = static_cast<float>(0.5 + 0.4 * std::sin(across * 2 * std::numbers::pi / 9.0));
    }
  }
  const cv::Mat weights = runBody(stripes, [](GraphBuilder& g, const Tensor& x) {
    return blocks::strokeDirectionWeights(g, x, 4, 3.0f, 6.0f);
  });
  // The weights come as one channel per direction, and a Scalar has room for exactly these four
  // means. The outer 16 pixels are skipped to keep border effects out.
  const cv::Scalar mean = cv::mean(weights(cv::Rect(16, 16, 64, 64)));
  for (int other = 0; other < 4; ++other) {
    if (other != k) {
      // The right direction has to win by a clear margin, not by rounding.
      EXPECT_GT(mean[k], mean[other] + 0.2) << "direction " << other;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, StrokeDirection, ::testing::Values(0, 1, 2, 3));

TEST(Blocks, TiledRepeatsTilesWithoutSeams) {
  modelkit::Tile tile{8, 8, {}};
  // All 64 values differ, so a shifted, flipped or transposed tile cannot pass.
  for (int i = 0; i < 64; ++i) tile.values.push_back(static_cast<float>(i) / 63.0f);
  const std::array tiles{tile};
  const cv::Mat like = cv::Mat::zeros(20, 20, CV_32F);  // not a multiple of 8: needs a crop
  const cv::Mat out = runBody(like, [&](GraphBuilder& g, const Tensor& x) {
    return blocks::tiled(g, x, tiles);
  });
  cv::Mat expected;
  // Three repeats make 24 × 24, enough to cut the 20 × 20 result from. The Mat borrows the tile's
  // memory, and repeat copies it out.
  cv::repeat(cv::Mat(8, 8, CV_32F, tile.values.data()), 3, 3, expected);
  // Tiles are stored in steps of 1 / 127: every value within half a step.
  EXPECT_LE(cv::norm(out, expected(cv::Rect(0, 0, 20, 20)), cv::NORM_INF), 0.5 / 127 + 1e-6);
}

// The mean lightness given to the input, and the mean asked of the output.
struct ToneCase {
  double brightness;
  float mean;
};

void PrintTo(const ToneCase& c, std::ostream* os) { *os << "brightness " << c.brightness << ", mean " << c.mean; }

class DrawingTone : public ::testing::TestWithParam<ToneCase> {};

// Dark and bright photos alike come out with the exposure asked for.
TEST_P(DrawingTone, SetsTheRequestedExposure) {
  const auto [brightness, wanted] = GetParam();
  cv::Mat gray = lightness(modelInput(allDesigns().front(), fixturePhotos()[0].bgr));
  // Scales the photo to exactly the wanted mean. Float pixels are not clipped, so a bright case
  // can hold values above 1.
  gray = gray * (brightness / cv::mean(gray)[0]);
  const cv::Mat tone = runBody(gray, [&](GraphBuilder& g, const Tensor& x) {
    return blocks::drawingTone(g, x, wanted, 24.0f, 0.6f, 1.3f);
  });
  EXPECT_NEAR(cv::mean(tone)[0], wanted, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Blocks, DrawingTone,
                         ::testing::Values(ToneCase{0.15, 0.6f}, ToneCase{0.85, 0.6f},
                                           ToneCase{0.5, 0.4f}));

TEST(Blocks, LocalExtremesMatchMorphology) {
  // The two channels hold different noise, so a filter that mixed channels would be noticed.
  cv::Mat picture(17, 17, CV_32FC2);
  cv::RNG(5).fill(picture, cv::RNG::UNIFORM, 0.0, 1.0);
  const cv::Mat lo = runBody(picture, [](GraphBuilder& g, const Tensor& x) { return blocks::localMin(g, x, 2); });
  const cv::Mat hi = runBody(picture, [](GraphBuilder& g, const Tensor& x) { return blocks::localMax(g, x, 2); });
  cv::Mat eroded, dilated;
  // Radius 2 means a 5 × 5 window. Replicated border pixels repeat values the window already
  // holds, so at the border the result is the extreme of the part inside the picture.
  cv::erode(picture, eroded, cv::Mat::ones(5, 5, CV_8U), {-1, -1}, 1, cv::BORDER_REPLICATE);
  cv::dilate(picture, dilated, cv::Mat::ones(5, 5, CV_8U), {-1, -1}, 1, cv::BORDER_REPLICATE);
  EXPECT_LT(cv::norm(lo, eroded, cv::NORM_INF), 1e-6);
  EXPECT_LT(cv::norm(hi, dilated, cv::NORM_INF), 1e-6);
}

TEST(Blocks, ColourHelpersAgreeWithOpenCv) {
  cv::Mat rgb(9, 9, CV_32FC3);
  cv::RNG(9).fill(rgb, cv::RNG::UNIFORM, 0.0, 1.0);
  const cv::Mat luma = runBody(rgb, [](GraphBuilder& g, const Tensor& x) { return blocks::luminance(g, x); });
  cv::Mat expected;
  // The expected weights are those for red, green and blue in that channel order, so the block
  // must read channel 0 as red.
  cv::cvtColor(rgb, expected, cv::COLOR_RGB2GRAY);
  EXPECT_LT(cv::norm(luma, expected, cv::NORM_INF), 1e-4);

  const cv::Mat grey = runBody(rgb, [](GraphBuilder& g, const Tensor& x) { return blocks::desaturate(g, x, 1.0f); });
  cv::Mat greyExpected;
  // Full desaturation has to put the luma into all three channels. The expectation starts from
  // OpenCV's grey, so it does not depend on the block tested above.
  cv::cvtColor(expected, greyExpected, cv::COLOR_GRAY2RGB);
  EXPECT_LT(cv::norm(grey, greyExpected, cv::NORM_INF), 1e-4);

  // Stretches 0..1 to −1..2, so that values below, inside and above the range all occur.
  const cv::Mat spread = rgb * 3 - cv::Scalar::all(1);
  const cv::Mat clamped = runBody(spread, [](GraphBuilder& g, const Tensor& x) { return blocks::clamp01(g, x); });
  const cv::Mat clampExpected = cv::min(cv::max(spread, 0.0), 1.0);
  EXPECT_LT(cv::norm(clamped, clampExpected, cv::NORM_INF), 1e-5);
}

TEST(Blocks, HalvingThenDoublingKeepsSmoothPictures) {
  cv::Mat smooth(32, 32, CV_32F);
  for (int y = 0; y < 32; ++y) {
    // The waves are about 38 pixels long across and 44 down, far longer than the 2 pixels that
    // halving merges, so little detail should be lost.
    for (int x = 0; x < 32; ++x) smooth.at<float>(y, x) = static_cast<float>(0.5 + 0.3 * std::sin(x / 6.0) * std::cos(y / 7.0));
  }
  const cv::Mat back = runBody(smooth, [](GraphBuilder& g, const Tensor& x) {
    return blocks::doubleSize(g, blocks::halfSize(g, x));
  });
  ASSERT_EQ(back.size(), smooth.size());
  // The outer two pixels are left out, where resampling has neighbours on one side only.
  EXPECT_LT(cv::norm(back(cv::Rect(2, 2, 28, 28)), smooth(cv::Rect(2, 2, 28, 28)), cv::NORM_INF), 0.03);
}

}  // namespace
}  // namespace drawlume::models::testing
