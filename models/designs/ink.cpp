// Line drawings: extended difference-of-Gaussians contours, crisp and continuous, with almost no
// shading.
#include <array>

#include "models/designs/common.h"
#include "models/designs/designs.h"
#include "models/designs/tiles.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

namespace {

// Contours at two scales, fine detail and the bolder outline of larger shapes, traced on a copy
// whose texture a soft Kuwahara filter has flattened, so that fur and foliage do not break up
// into specks.
Tensor contours(GraphBuilder& g, const Tensor& rgb) {
  const auto flat = blocks::flattenedColours(g, rgb, 1, 600.0f);
  // Local contrast is raised first, so that soft-edged subjects still get their contours.
  const auto tone =
      blocks::drawingTone(g, blocks::luminance(g, flat), 0.6f, blocks::kWideSigma, 0.5f, 1.6f);
  const auto smooth = blocks::gaussianBlur(g, tone, 0.7f);
  const auto fine = blocks::xdog(g, smooth, {.sigma = 1.0f, .k = 1.6f, .tau = 0.99f,
                                             .epsilon = 0.0f, .phi = 70.0f});
  const auto bold = blocks::xdog(g, smooth, {.sigma = 2.2f, .k = 1.6f, .tau = 0.99f,
                                             .epsilon = 0.0f, .phi = 40.0f});
  const std::array<std::array<float, 2>, 2> crisp{{{0.15f, 0.0f}, {0.6f, 1.0f}}};
  return blocks::curve(g, blocks::gaussianBlur(g, g.mul(fine, bold), 0.8f), crisp);
}

}  // namespace

Tensor inkLines(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lightness = g.mul(contours(g, rgb), common::paper(g, gray, 0.03f));
  return common::inkOnPaper(g, lightness, {0.05f, 0.05f, 0.08f}, {1.0f, 1.0f, 1.0f});
}

Tensor goldenInk(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = g.affine(contours(g, rgb), -1.0f, 1.0f);
  // Fine gold hatching picks out the light areas, the way gilt catches light on dark lacquer.
  const auto light = g.affine(common::strokeTone(g, gray, 0.5f, 1.5f), -1.0f, 1.0f);
  const auto hatch = blocks::thresholdInk(
      g, light,
      common::texture(g, gray, tiles::hatching(common::tileSize(g),
                                               {.angleDegrees = 35, .crossDegrees = -55,
                                                .length = 20, .width = 1.6f, .coverage = 0.12f},
                                               91)),
      6.0f);
  const auto gold = g.add(lines, g.affine(hatch, 0.4f, 0.0f));
  const std::array stops{blocks::GradientStop{0.0f, {0.04f, 0.04f, 0.06f}},
                         blocks::GradientStop{0.45f, {0.5f, 0.34f, 0.08f}},
                         blocks::GradientStop{0.75f, {0.9f, 0.7f, 0.26f}},
                         blocks::GradientStop{1.0f, {1.0f, 0.92f, 0.62f}}};
  return blocks::gradientMap(g, gold, stops);
}

}  // namespace drawlume::models
