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

// Replaces the lightness of `rgb` by `lightness` and keeps its hue and saturation, by scaling
// each pixel's colour with the ratio of the two.
Tensor withLightness(GraphBuilder& g, const Tensor& rgb, const Tensor& lightness) {
  const auto old = blocks::broadcastChannels(g, g.affine(blocks::luminance(g, rgb), 1.0f, 0.03f), 3);
  const auto wanted = blocks::broadcastChannels(g, g.affine(lightness, 1.0f, 0.03f), 3);
  return g.mul(rgb, g.div(wanted, old));
}

}  // namespace

Tensor cartoon(GraphBuilder& g, const Tensor& rgb) {
  const auto flat = blocks::flattenedColours(g, rgb, 2, 500.0f);
  const auto gray = blocks::luminance(g, flat);
  // Four flat lightness bands, with a fifth of the original shading left in for roundness.
  const auto bands = blocks::mix(g, blocks::posterize(g, blocks::clamp01(g, gray), 4, 6.0f), gray,
                                 0.2f);
  const auto vivid = blocks::desaturate(g, withLightness(g, flat, bands), -0.4f);
  return common::darken(g, vivid, outlines(g, blocks::luminance(g, rgb), 1.4f));
}

Tensor roundedPopArt(GraphBuilder& g, const Tensor& rgb) {
  // Rounded blobs: a strongly blurred picture cut into three lightness bands gives soft-cornered
  // shapes; colours are pushed to vivid, Ben-Day dots fill the middle band and bold outlines
  // ring the shapes.
  const auto soft = blocks::gaussianBlur(g, rgb, 3.0f);
  const auto gray = blocks::luminance(g, soft);
  // Pop art wants bold contrast whatever the photo: the tone is stretched before banding.
  const auto tone = blocks::drawingTone(g, gray, 0.55f, blocks::kWideSigma, 1.0f, 1.6f);
  const std::array<std::array<float, 2>, 2> stretch{{{0.3f, 0.0f}, {0.8f, 1.0f}}};
  const auto bands = blocks::posterize(g, blocks::curve(g, tone, stretch), 3, 5.0f);
  const auto vivid = blocks::clamp01(g, blocks::desaturate(g, withLightness(g, soft, g.affine(bands, 0.8f, 0.2f)), -0.7f));
  // Dots on a 12-pixel grid of the working copy.
  const float unit = g.pixelScale();
  modelkit::TileCanvas dots(static_cast<int>(std::lround(12.0f * unit)), 0.0f);
  dots.disc({6.0f * unit, 6.0f * unit}, 3.2f * unit, 1.0f);
  const std::array<std::array<float, 2>, 4> middle{{{0.2f, 0.0f}, {0.4f, 1.0f}, {0.6f, 1.0f}, {0.8f, 0.0f}}};
  const auto dotMask = g.mul(common::texture(g, gray, dots.tile()), blocks::curve(g, tone, middle));
  const auto dotted = blocks::mixMasked(g, vivid, g.affine(vivid, 0.55f, 0.0f), dotMask);
  return common::darken(g, dotted, outlines(g, blocks::luminance(g, blocks::gaussianBlur(g, rgb, 1.5f)), 2.0f));
}

Tensor pinkRose(GraphBuilder& g, const Tensor& rgb) {
  // Painterly: colours flattened into patches, brushed with strokes that follow the forms, and
  // mapped into a rose palette that keeps a third of the picture's own hues.
  const auto flat = blocks::flattenedColours(g, rgb, 3, 300.0f);
  const auto gray = blocks::luminance(g, flat);
  const auto tone = blocks::drawingTone(g, gray, 0.58f, blocks::kWideSigma, 0.7f, 1.2f);
  const std::array stops{blocks::GradientStop{0.0f, {0.3f, 0.03f, 0.12f}},
                         blocks::GradientStop{0.3f, {0.72f, 0.16f, 0.32f}},
                         blocks::GradientStop{0.6f, {0.96f, 0.5f, 0.6f}},
                         blocks::GradientStop{0.85f, {1.0f, 0.8f, 0.82f}},
                         blocks::GradientStop{1.0f, {1.0f, 0.95f, 0.93f}}};
  const auto palette = blocks::gradientMap(g, tone, stops);
  const auto painted = blocks::mix(g, palette, blocks::desaturate(g, flat, -0.3f), 0.3f);
  // Brush marks lift the paint a little along the strokes, like ridges of impasto catching light.
  const auto brush = common::structuredHair(g, gray, 30.0f, 4.0f, 81);
  const auto ridges = g.affine(blocks::gaussianBlur(g, brush, 1.5f), 0.3f, 0.0f);
  const auto lifted = blocks::screen(g, painted, blocks::broadcastChannels(g, ridges, 3));
  return common::darken(g, lifted, common::paper(g, gray, 0.06f));
}

}  // namespace drawlume::models
