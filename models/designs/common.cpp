/*
 * Adds the drawing steps that designs share to the graph `g`. Threshold tiles are repeated over
 * the picture and compared with a smoothed tone to give ink, which becomes one-channel lightness.
 * Such layers are then multiplied together, so a layer at 1 leaves the others unchanged and one
 * below 1 darkens them.
 */
#include "models/designs/common.h"

#include <cmath>
#include <vector>

#include "models/designs/tiles.h"

namespace drawlume::models::common {

namespace blocks = modelkit::blocks;

int tileSize(const GraphBuilder& g) {
  // Rounded rather than cut off, so that a product just under a whole number does not lose a
  // pixel.
  return static_cast<int>(std::lround(static_cast<float>(tiles::kDesignTileSize) * g.pixelScale()));
}

Tensor texture(GraphBuilder& g, const Tensor& like, const Tile& tile) {
  return blocks::tiled(g, like, std::span<const Tile>(&tile, 1));
}

Tensor paper(GraphBuilder& g, const Tensor& like, float strength) {
  return g.affine(texture(g, like, tiles::paperGrain(tileSize(g), 7)), -strength, 1.0f);
}

Tensor pencilLines(GraphBuilder& g, const Tensor& gray, float sigma, float strength) {
  const auto lines = blocks::dodgeLines(g, gray, sigma);
  // White stays 1 at any strength, as the offset makes up for the scale. At strength 2 a line
  // value of 0.9 becomes 0.8, and values under 0.5 would turn negative without the clamp.
  return blocks::clamp01(g, g.affine(lines, strength, 1.0f - strength));
}

Tensor strokeTone(GraphBuilder& g, const Tensor& gray, float mean, float blur) {
  const auto drawing = blocks::drawingTone(g, gray, mean, blocks::kWideSigma, 0.6f, 1.3f);
  const std::array<std::array<float, 2>, 2> stretch{{{0.2f, 0.0f}, {0.9f, 1.0f}}};
  return blocks::curve(g, blocks::gaussianBlur(g, drawing, blur), stretch);
}

Tensor shading(GraphBuilder& g, const Tensor& tone, const Tile& thresholds, float sharpness,
               float darkness) {
  const auto ink = blocks::thresholdInk(g, tone, texture(g, tone, thresholds), sharpness);
  // Full ink at darkness 0.6 leaves a lightness of 0.4; no ink leaves 1.
  return g.affine(ink, -darkness, 1.0f);
}

Tensor structuredHair(GraphBuilder& g, const Tensor& gray, float length, float width,
                      std::uint64_t seed) {
  constexpr int kDirections = 4;
  const auto weights = blocks::strokeDirectionWeights(g, blocks::gaussianBlur(g, gray, 2.0f),
                                                      kDirections, 4.0f, 6.0f);
  std::vector<Tile> directions;
  for (int k = 0; k < kDirections; ++k) {
    // The angles are 0, 45, 90 and 135 degrees. Each direction also gets its own seed, so 81 gives
    // 81 to 84.
    const float angle = 180.0f * static_cast<float>(k) / kDirections;
    directions.push_back(
        tiles::hairStrokes(tileSize(g), angle, length, width,
                           seed + static_cast<std::uint64_t>(k)));
  }
  return blocks::weightedSum(g, weights, blocks::tiled(g, gray, directions));
}

Tensor pencilLightness(GraphBuilder& g, const Tensor& gray, const PencilRecipe& r) {
  const auto lines = pencilLines(g, gray, r.lineSigma, r.lineStrength);
  const auto drawing =
      blocks::drawingTone(g, gray, r.toneMean, blocks::kWideSigma, r.lighting, r.detail);
  const std::array<std::array<float, 2>, 2> stretch{{{r.toneLow, 0.0f}, {r.toneHigh, 1.0f}}};
  const auto tone = blocks::curve(g, blocks::gaussianBlur(g, drawing, r.toneBlur), stretch);
  const auto hatched = shading(g, tone, tiles::hatching(tileSize(g), r.hatching, r.seed),
                               r.hatchSharpness, r.hatchDarkness);
  // With a smoothShade of 0.25, tone 0 gives 0.75 and tone 1 gives 1, so this layer alone never
  // reaches black.
  const auto smooth = g.affine(tone, r.smoothShade, 1.0f - r.smoothShade);
  return product(g, {lines, hatched, smooth, paper(g, gray, r.grain)});
}

Tensor product(GraphBuilder& g, std::initializer_list<Tensor> factors) {
  auto it = factors.begin();
  // The first factor is read without a check, so the list must hold at least one.
  Tensor result = *it;
  for (++it; it != factors.end(); ++it) result = g.mul(result, *it);
  return result;
}

Tensor inkOnPaper(GraphBuilder& g, const Tensor& lightness, Rgb ink, Rgb paper) {
  const std::array stops{blocks::GradientStop{0.0f, ink}, blocks::GradientStop{1.0f, paper}};
  return blocks::gradientMap(g, lightness, stops);
}

Tensor wash(GraphBuilder& g, const Tensor& rgb, float amount) {
  // With an amount of 0.5, a channel at 0.2 rises to 0.6 while white stays at 1.
  return g.affine(rgb, 1.0f - amount, amount);
}

Tensor darken(GraphBuilder& g, const Tensor& rgb, const Tensor& lightness) {
  // The single lightness channel is repeated to match the picture's channels, which scales them
  // alike and keeps the hue.
  return g.mul(rgb, blocks::broadcastChannels(g, lightness, rgb.channels()));
}

}  // namespace drawlume::models::common
