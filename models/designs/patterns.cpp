// Pattern looks: tone drawn with feather and leaf tiles, and gradient maps over stone and gloss.
#include <array>

#include "models/designs/common.h"
#include "models/designs/designs.h"
#include "models/designs/tiles.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

Tensor blueFeathers(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.6f);
  const std::array<std::array<float, 2>, 2> toneCurve{{{0.0f, 0.05f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 2.0f, toneCurve);
  const auto ink = blocks::thresholdInk(
      g, tone, common::texture(g, gray, tiles::feathers(common::kTileSize, 40.0f, 2.0f, 71)), 12.0f);
  const auto lightness = g.mul(lines, g.affine(ink, -0.85f, 1.0f));
  const std::array stops{blocks::GradientStop{0.0f, {0.02f, 0.08f, 0.3f}},
                         blocks::GradientStop{0.45f, {0.1f, 0.35f, 0.7f}},
                         blocks::GradientStop{0.8f, {0.55f, 0.78f, 0.95f}},
                         blocks::GradientStop{1.0f, {0.96f, 0.98f, 1.0f}}};
  return blocks::gradientMap(g, lightness, stops);
}

Tensor colourfulLeaves(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.6f);
  const std::array<std::array<float, 2>, 2> toneCurve{{{0.0f, 0.0f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 2.0f, toneCurve);
  const auto ink = blocks::thresholdInk(
      g, tone, common::texture(g, gray, tiles::leaves(common::kTileSize, 28.0f, 2.0f, 72)), 12.0f);
  const auto colour = blocks::clamp01(g, blocks::desaturate(g, blocks::gaussianBlur(g, rgb, 2.0f), -0.9f));
  const auto leaves = blocks::mixMasked(g, common::wash(g, colour, 0.85f), g.affine(colour, 0.75f, 0.0f), ink);
  return common::darken(g, leaves, lines);
}

Tensor stoneGradient(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto smooth = blocks::gaussianBlur(g, gray, 1.5f);
  const auto grain = common::texture(g, gray, tiles::stone(common::kTileSize, 6, 73));
  const auto value = g.sub(smooth, g.affine(grain, 0.18f, -0.09f));
  const std::array stops{blocks::GradientStop{0.0f, {0.16f, 0.14f, 0.16f}},
                         blocks::GradientStop{0.3f, {0.36f, 0.36f, 0.42f}},
                         blocks::GradientStop{0.55f, {0.6f, 0.5f, 0.42f}},
                         blocks::GradientStop{0.8f, {0.82f, 0.74f, 0.6f}},
                         blocks::GradientStop{1.0f, {0.96f, 0.93f, 0.86f}}};
  const auto mapped = blocks::gradientMap(g, value, stops);
  return common::darken(g, mapped, common::pencilLines(g, gray, 5.0f, 1.2f));
}

Tensor pinkShine(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto smooth = blocks::gaussianBlur(g, gray, 1.2f);
  const std::array stops{blocks::GradientStop{0.0f, {0.2f, 0.02f, 0.15f}},
                         blocks::GradientStop{0.3f, {0.62f, 0.1f, 0.42f}},
                         blocks::GradientStop{0.6f, {0.96f, 0.45f, 0.68f}},
                         blocks::GradientStop{0.85f, {1.0f, 0.78f, 0.86f}},
                         blocks::GradientStop{1.0f, {1.0f, 0.97f, 0.98f}}};
  const auto mapped = blocks::gradientMap(g, smooth, stops);
  // Gloss: the brightest areas bloom outward as a soft white glow.
  const std::array<std::array<float, 2>, 2> highlight{{{0.7f, 0.0f}, {1.0f, 1.0f}}};
  const auto glow = blocks::gaussianBlur(g, blocks::curve(g, smooth, highlight), 8.0f);
  return blocks::screen(g, mapped, blocks::broadcastChannels(g, g.affine(glow, 0.8f, 0.0f), 3));
}

}  // namespace drawlume::models
