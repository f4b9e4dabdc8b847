// Line drawings: extended difference-of-Gaussians contours, crisp and continuous, with almost no
// shading.
#include <array>

#include "models/designs/common.h"
#include "models/designs/designs.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

namespace {

// Contours at two scales, fine detail and the bolder outline of larger shapes, traced on a copy
// whose texture a soft Kuwahara filter has flattened, so that fur and foliage do not break up
// into specks.
Tensor contours(GraphBuilder& g, const Tensor& rgb) {
  const auto flat = blocks::doubleSize(g, blocks::softKuwahara(g, blocks::halfSize(g, rgb), 1, 600.0f));
  // Local contrast is raised first, so that soft-edged subjects still get their contours.
  const auto tone = blocks::drawingTone(g, blocks::luminance(g, flat), 0.6f, 24.0f, 0.5f, 1.6f);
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
  const auto lines = contours(g, rgb);
  // A faint glow of the picture's light areas keeps the ground from being empty.
  const std::array<std::array<float, 2>, 3> glowCurve{{{0.0f, 0.0f}, {0.6f, 0.05f}, {1.0f, 0.3f}}};
  const auto glow = common::tone(g, gray, 3.0f, glowCurve);
  const auto gold = g.add(g.affine(lines, -1.0f, 1.0f), glow);
  const std::array stops{blocks::GradientStop{0.0f, {0.05f, 0.05f, 0.07f}},
                         blocks::GradientStop{0.5f, {0.55f, 0.38f, 0.1f}},
                         blocks::GradientStop{0.8f, {0.93f, 0.75f, 0.3f}},
                         blocks::GradientStop{1.0f, {1.0f, 0.93f, 0.65f}}};
  return blocks::gradientMap(g, gold, stops);
}

}  // namespace drawlume::models
