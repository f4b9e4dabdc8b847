// The enhancement model: four times larger, faithful to its input, crisp at edges, without
// ringing, and clean in flat areas.
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "models/designs/registry.h"
#include "tests/models/net_helpers.h"

namespace drawlume::models::testing {
namespace {

const Design& enhanceDesign() {
  for (const auto& d : allDesigns()) {
    if (d.kind == DesignKind::Enhance) return d;
  }
  throw std::logic_error("no enhancement design");
}

// Enhances a 256 × 256 BGR picture; RGB float output clamped as the app clamps it.
cv::Mat enhance(const cv::Mat& bgr) {
  auto net = loadBundle(enhanceDesign());
  return cv::max(cv::min(stylize(net, enhanceDesign(), bgr), 255.0), 0.0);
}

// Black line art on white: thin and thick strokes at several angles, a circle and text.
cv::Mat lineArt() {
  cv::Mat art(256, 256, CV_8UC3, cv::Scalar::all(250));
  for (int i = 0; i < 6; ++i) {
    cv::line(art, {12 + 20 * i, 12}, {40 + 14 * i, 120}, cv::Scalar::all(15), 1 + i % 3, cv::LINE_AA);
  }
  cv::circle(art, {70, 190}, 45, cv::Scalar::all(15), 2, cv::LINE_AA);
  cv::putText(art, "Ab", {140, 220}, cv::FONT_HERSHEY_SIMPLEX, 2.0, cv::Scalar::all(15), 3, cv::LINE_AA);
  return art;
}

TEST(Enhance, EnlargesAtLeastFourTimes) {
  const cv::Mat out = enhance(lineArt());
  EXPECT_GE(out.cols, 1024);
  EXPECT_GE(out.rows, 1024);
}

// Reduced back to 256 × 256, the enlargement is its input again, photos included.
TEST(Enhance, ReducesBackToItsInput) {
  for (const auto& photo : fixturePhotos()) {
    cv::Mat input;
    cv::resize(photo.bgr, input, {256, 256}, 0, 0, cv::INTER_AREA);
    cv::Mat reduced;
    cv::resize(enhance(input), reduced, {256, 256}, 0, 0, cv::INTER_AREA);
    EXPECT_LT(meanAbsDifference(reduced, modelInput(enhanceDesign(), input)), 3.5) << photo.name;
  }
}

// Crisp: across the line art, fewer output pixels sit in the grey transition band between ink
// and paper than in a bicubic enlargement. No ringing: nothing overshoots the input's own range
// of values by more than two levels.
TEST(Enhance, KeepsLineArtCrispWithoutRinging) {
  const cv::Mat art = lineArt();
  const cv::Mat out = lightness(enhance(art)) * 255.0;
  cv::Mat artRgb, cubic;
  cv::cvtColor(art, artRgb, cv::COLOR_BGR2RGB);
  artRgb.convertTo(artRgb, CV_32F);
  cv::resize(artRgb, cubic, out.size(), 0, 0, cv::INTER_CUBIC);
  const cv::Mat cubicGray = lightness(cubic) * 255.0;
  auto transitional = [](const cv::Mat& gray) { return cv::countNonZero((gray > 60) & (gray < 200)); };
  EXPECT_LT(transitional(out), 0.8 * transitional(cubicGray));
  double lo = 0, hi = 0;
  cv::minMaxLoc(out, &lo, &hi);
  EXPECT_GE(lo, 15 - 2.0);
  EXPECT_LE(hi, 250 + 2.0);
}

// Clean flat areas: slight noise on a flat colour is not amplified.
TEST(Enhance, LeavesFlatAreasClean) {
  cv::Mat flat(256, 256, CV_8UC3, cv::Scalar(90, 150, 200));
  cv::Mat noise(flat.size(), CV_8UC3);
  cv::randu(noise, 0, 4);
  flat += noise;
  const cv::Mat out = enhance(flat);
  cv::Scalar inMean, inSd, outMean, outSd;
  cv::meanStdDev(modelInput(enhanceDesign(), flat), inMean, inSd);
  cv::meanStdDev(out(cv::Rect(64, 64, 896, 896)), outMean, outSd);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(outMean[c], inMean[c], 1.0);
    EXPECT_LE(outSd[c], inSd[c] * 1.05);
  }
}

}  // namespace
}  // namespace drawlume::models::testing
