// Flat-colour looks: colours flattened by a soft Kuwahara filter and posterised, with smooth
// outlines; a halftone-like mosaic of rounded blobs; a painterly rose palette.
#include <array>
#include <cmath>

#include "models/designs/common.h"
#include "models/designs/designs.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

namespace {

Tensor outlines(GraphBuilder& g, const Tensor& gray, float sigma) {
  const auto edges = blocks::xdog(g, blocks::gaussianBlur(g, gray, 0.8f),
                                  {.sigma = sigma, .k = 1.6f, .tau = 0.985f, .epsilon = 0.0f,
                                   .phi = 50.0f});
  // Blurring and re-thresholding the line mask rounds jagged corners off into smooth curves.
  const std::array<std::array<float, 2>, 2> crisp{{{0.2f, 0.0f}, {0.65f, 1.0f}}};
  return blocks::curve(g, blocks::gaussianBlur(g, edges, 1.2f), crisp);
}

// Colours flattened by a soft Kuwahara filter at half size, then enlarged again.
Tensor flattened(GraphBuilder& g, const Tensor& rgb, int radius, float sharpness) {
  return blocks::doubleSize(g, blocks::softKuwahara(g, blocks::halfSize(g, rgb), radius, sharpness));
}

// Replaces the lightness of `rgb` by `lightness` and keeps its hue and saturation, by scaling
// each pixel's colour with the ratio of the two.
Tensor withLightness(GraphBuilder& g, const Tensor& rgb, const Tensor& lightness) {
  const auto old = blocks::broadcastChannels(g, g.affine(blocks::luminance(g, rgb), 1.0f, 0.03f), 3);
  const auto wanted = blocks::broadcastChannels(g, g.affine(lightness, 1.0f, 0.03f), 3);
  return g.mul(rgb, g.div(wanted, old));
}

}  // namespace

Tensor cartoon(GraphBuilder& g, const Tensor& rgb) {
  const auto flat = flattened(g, rgb, 2, 500.0f);
  const auto gray = blocks::luminance(g, flat);
  // Four flat lightness bands, with a fifth of the original shading left in for roundness.
  const auto bands = blocks::mix(g, blocks::posterize(g, blocks::clamp01(g, gray), 4, 6.0f), gray,
                                 0.2f);
  const auto vivid = blocks::desaturate(g, withLightness(g, flat, bands), -0.4f);
  return common::darken(g, vivid, outlines(g, blocks::luminance(g, rgb), 1.4f));
}

Tensor roundedPopArt(GraphBuilder& g, const Tensor& rgb) {
  constexpr std::int64_t kCell = 16;
  // Cell colours, saturated and posterised into a small bright palette.
  const auto cells = g.averagePool(rgb, kCell, kCell, 0);
  const auto vivid = blocks::posterize(g, blocks::clamp01(g, blocks::desaturate(g, cells, -0.8f)),
                                       4, 8.0f);
  const auto colours = g.upsampleNearest(vivid, kCell);
  // Round blobs whose size follows the cell's brightness, on a dark ground.
  modelkit::TileCanvas disc(static_cast<int>(kCell), 0.0f);
  const float c = static_cast<float>(kCell) / 2.0f;
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
      disc.at(x, y) = 1.0f - std::sqrt(dx * dx + dy * dy) / c;
    }
  }
  const auto radius = common::texture(g, rgb, disc.tile());
  const auto size = g.upsampleNearest(blocks::luminance(g, cells), kCell);
  const auto inside = blocks::thresholdInk(g, g.affine(size, -0.75f, 0.85f), radius, 25.0f);
  const auto ground = blocks::desaturate(g, g.affine(colours, 0.25f, 0.05f), 0.3f);
  return blocks::mixMasked(g, ground, colours, inside);
}

Tensor pinkRose(GraphBuilder& g, const Tensor& rgb) {
  const auto flat = flattened(g, rgb, 3, 300.0f);
  const auto gray = blocks::luminance(g, flat);
  const std::array stops{blocks::GradientStop{0.0f, {0.25f, 0.04f, 0.12f}},
                         blocks::GradientStop{0.35f, {0.62f, 0.15f, 0.3f}},
                         blocks::GradientStop{0.65f, {0.92f, 0.5f, 0.6f}},
                         blocks::GradientStop{1.0f, {1.0f, 0.92f, 0.92f}}};
  const auto palette = blocks::gradientMap(g, gray, stops);
  const auto painted = blocks::mix(g, palette, flat, 0.25f);
  return common::darken(g, painted, common::paper(g, gray, 0.1f));
}

}  // namespace drawlume::models
