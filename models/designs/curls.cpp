// Curl drawings: tone rendered with threshold tiles of spirals, hooked hair strokes and scales.
// Where strokes should follow the picture, one tile per direction is blended by the local
// structure's orientation.
#include <array>

#include "models/designs/common.h"
#include "models/designs/designs.h"
#include "models/designs/tiles.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

namespace {

// Colour for ink and for paper from the picture: ink is the colour darkened, paper a pale wash.
Tensor inkedColour(GraphBuilder& g, const Tensor& colour, const Tensor& ink, float inkShade,
                   float paperWash) {
  return blocks::mixMasked(g, common::wash(g, colour, paperWash), g.affine(colour, inkShade, 0.0f),
                           ink);
}

}  // namespace

Tensor animalHairCurls(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.6f);
  const auto tone = common::strokeTone(g, gray, 0.62f, 1.5f);
  const auto ink = blocks::thresholdInk(g, tone, common::structuredHair(g, gray, 34.0f, 2.2f, 41), 6.0f);
  const auto colour = blocks::desaturate(g, blocks::gaussianBlur(g, rgb, 1.5f), -0.2f);
  return common::darken(g, inkedColour(g, colour, ink, 0.35f, 0.7f), lines);
}

Tensor smallDesignCurls(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.8f);
  const auto tone = common::strokeTone(g, gray, 0.62f, 2.0f);
  const auto shade =
      common::shading(g, tone, tiles::curls(common::tileSize(g), 9.0f, 2.2f, 51), 12.0f, 0.85f);
  return common::inkOnPaper(g, g.mul(lines, shade), {0.08f, 0.08f, 0.1f}, {0.98f, 0.97f, 0.95f});
}

Tensor curlDesign(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.6f);
  const auto tone = common::strokeTone(g, gray, 0.62f, 2.0f);
  const auto curlTile = tiles::curls(common::tileSize(g), 11.0f, 2.4f, 52);
  const auto ink = blocks::thresholdInk(g, tone, common::texture(g, gray, curlTile), 6.0f);
  const auto colour = blocks::desaturate(g, blocks::gaussianBlur(g, rgb, 2.0f), -0.6f);
  return common::darken(g, inkedColour(g, blocks::clamp01(g, colour), ink, 0.8f, 0.92f), lines);
}

Tensor curlColourPaper(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto tone = common::strokeTone(g, gray, 0.62f, 2.0f);
  const auto curlTile =
      common::texture(g, gray, tiles::curls(common::tileSize(g), 10.0f, 2.4f, 53));
  // Dark curls shade the shadows, white curls pick out the lights, the paper is the mid tone.
  const auto dark = blocks::thresholdInk(g, g.affine(tone, 1.6f, 0.0f), curlTile, 6.0f);
  const auto light = blocks::thresholdInk(g, g.affine(tone, -1.6f, 1.6f), curlTile, 6.0f);
  // Tinted paper: half a warm kraft tone, half the picture's own broad colour.
  const std::array<float, 3> kraft{0.36f, 0.31f, 0.24f};
  const auto paperColour = blocks::offsetChannels(g, blocks::gaussianBlur(g, rgb, 24.0f), 0.5f, kraft);
  const auto shaded = blocks::mixMasked(g, paperColour, g.affine(paperColour, 0.25f, 0.0f), dark);
  const auto chalk = blocks::broadcastChannels(g, g.affine(light, 0.9f, 0.0f), 3);
  return common::darken(g, blocks::screen(g, shaded, chalk),
                        common::pencilLines(g, gray, 5.0f, 1.4f));
}

Tensor curlLadyFace(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 6.0f, 2.0f);
  // Curled strokes that follow the face's forms, on light paper; contours stay strong so that
  // the features read through the curls.
  const auto tone = common::strokeTone(g, gray, 0.68f, 2.0f);
  const auto ink = blocks::thresholdInk(g, tone, common::structuredHair(g, gray, 26.0f, 2.0f, 61),
                                        6.0f);
  const auto lightness = common::product(g, {lines, g.affine(ink, -0.75f, 1.0f)});
  const std::array stops{blocks::GradientStop{0.0f, {0.2f, 0.1f, 0.08f}},
                         blocks::GradientStop{0.6f, {0.6f, 0.36f, 0.3f}},
                         blocks::GradientStop{1.0f, {0.99f, 0.95f, 0.9f}}};
  return blocks::gradientMap(g, lightness, stops);
}

Tensor fishScales(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.6f);
  const auto tone = common::strokeTone(g, gray, 0.62f, 2.0f);
  const auto scaleTile = tiles::fishScales(common::tileSize(g), 32, 2.4f);
  const auto ink = blocks::thresholdInk(g, tone, common::texture(g, gray, scaleTile), 6.0f);
  const auto colour = blocks::desaturate(g, blocks::gaussianBlur(g, rgb, 2.0f), -0.5f);
  return common::darken(g, inkedColour(g, blocks::clamp01(g, colour), ink, 0.45f, 0.85f), lines);
}

}  // namespace drawlume::models
