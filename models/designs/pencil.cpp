// Graphite and charcoal drawings: dodge-style contours over shading drawn with stroke tiles whose
// density follows the picture's tone, on grained paper.
#include <array>

#include "models/designs/common.h"
#include "models/designs/designs.h"
#include "models/designs/tiles.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;
using blocks::Rgb;

namespace {

constexpr Rgb kGraphite{0.16f, 0.16f, 0.18f};
constexpr Rgb kWhitePaper{0.97f, 0.96f, 0.94f};

}  // namespace

Tensor graphitePencil(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 6.0f, 2.2f);
  const std::array<std::array<float, 2>, 3> toneCurve{{{0.0f, 0.05f}, {0.6f, 0.7f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 1.5f, toneCurve);
  const auto shade = common::shading(g, tone, tiles::hatching(common::kTileSize, 35.0f, 26.0f, 2.2f, 11), 14.0f,
                                     0.6f);
  const auto lightness = common::product(g, {lines, shade, common::paper(g, gray, 0.08f)});
  return common::inkOnPaper(g, lightness, kGraphite, kWhitePaper);
}

Tensor lightPencil(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 4.0f, 1.4f);
  const std::array<std::array<float, 2>, 2> toneCurve{{{0.0f, 0.35f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 2.0f, toneCurve);
  const auto shade = common::shading(g, tone, tiles::hatching(common::kTileSize, 40.0f, 30.0f, 1.8f, 12), 10.0f,
                                     0.35f);
  const auto lightness = common::product(g, {lines, shade, common::paper(g, gray, 0.05f)});
  return common::inkOnPaper(g, lightness, {0.38f, 0.38f, 0.42f}, {0.99f, 0.99f, 0.98f});
}

Tensor verticalHatching(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.8f);
  const std::array<std::array<float, 2>, 3> toneCurve{{{0.0f, 0.0f}, {0.5f, 0.45f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 1.2f, toneCurve);
  const auto shade = common::shading(g, tone, tiles::hatching(common::kTileSize, 90.0f, 40.0f, 2.4f, 13), 14.0f,
                                     0.7f);
  const auto lightness = common::product(g, {lines, shade, common::paper(g, gray, 0.07f)});
  return common::inkOnPaper(g, lightness, kGraphite, kWhitePaper);
}

Tensor charcoal(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto edges = blocks::xdog(g, gray, {.sigma = 1.4f, .k = 1.6f, .tau = 0.985f,
                                            .epsilon = 0.0f, .phi = 60.0f});
  const std::array<std::array<float, 2>, 3> toneCurve{{{0.0f, 0.0f}, {0.55f, 0.35f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 2.5f, toneCurve);
  const auto smudge = common::shading(g, tone, tiles::hatching(common::kTileSize, 60.0f, 18.0f, 4.0f, 14), 6.0f,
                                      0.85f);
  const auto lightness = common::product(g, {edges, smudge, common::paper(g, gray, 0.18f)});
  return common::inkOnPaper(g, lightness, {0.06f, 0.06f, 0.06f}, {0.93f, 0.92f, 0.89f});
}

Tensor sepiaPeople(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 6.0f, 2.0f);
  const std::array<std::array<float, 2>, 3> toneCurve{{{0.0f, 0.1f}, {0.6f, 0.72f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 2.0f, toneCurve);
  const auto shade = common::shading(g, tone, tiles::hatching(common::kTileSize, 30.0f, 22.0f, 2.4f, 15), 10.0f,
                                     0.55f);
  const auto lightness = common::product(g, {lines, shade, common::paper(g, gray, 0.1f)});
  const std::array stops{blocks::GradientStop{0.0f, {0.24f, 0.13f, 0.06f}},
                         blocks::GradientStop{0.55f, {0.62f, 0.42f, 0.25f}},
                         blocks::GradientStop{1.0f, {0.98f, 0.93f, 0.84f}}};
  return blocks::gradientMap(g, lightness, stops);
}

}  // namespace drawlume::models
