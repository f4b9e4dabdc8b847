// Coloured sketches: pencil contours and tone-following strokes over washed or remapped colour.
#include <array>

#include "models/designs/common.h"
#include "models/designs/designs.h"
#include "models/designs/tiles.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

Tensor lightColouredPencil(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.8f);
  const auto colour = blocks::desaturate(g, blocks::gaussianBlur(g, rgb, 1.5f), -0.3f);
  const auto wash = common::wash(g, colour, 0.55f);
  const std::array<std::array<float, 2>, 2> toneCurve{{{0.0f, 0.2f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 1.5f, toneCurve);
  const auto strokes = common::shading(g, tone, tiles::hatching(common::kTileSize, {.angleDegrees = 45, .width = 2.0f}, 21),
                                       10.0f, 0.35f);
  const auto lightness = common::product(g, {lines, strokes, common::paper(g, gray, 0.06f)});
  return common::darken(g, wash, lightness);
}

Tensor ladyFaceShade(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 7.0f, 2.0f);
  const auto colour =
      blocks::doubleSize(g, blocks::softKuwahara(g, blocks::halfSize(g, rgb), 2, 400.0f));
  const std::array<std::array<float, 2>, 3> toneCurve{{{0.0f, 0.0f}, {0.5f, 0.55f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 3.0f, toneCurve);
  const auto shade = common::shading(g, tone, tiles::hatching(common::kTileSize, {.angleDegrees = 50, .length = 30, .width = 2.4f}, 22), 8.0f,
                                     0.45f);
  const auto soft = common::wash(g, colour, 0.25f);
  return common::darken(g, soft, common::product(g, {lines, shade, common::paper(g, gray, 0.06f)}));
}

Tensor peopleShade(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 6.0f, 2.0f);
  // Warm the shadows and midtones the way skin is shaded with sanguine and ochre pencils.
  const std::array<float, 9> warm{1.05f, 0.1f, 0.0f, 0.05f, 0.92f, 0.0f, 0.0f, 0.05f, 0.78f};
  const std::array<float, 3> lift{0.04f, 0.02f, 0.0f};
  const auto colour = blocks::mixChannels(g, blocks::gaussianBlur(g, rgb, 1.5f), warm, lift);
  const std::array<std::array<float, 2>, 2> toneCurve{{{0.0f, 0.1f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 2.0f, toneCurve);
  const auto shade = common::shading(g, tone, tiles::hatching(common::kTileSize, {.angleDegrees = 30, .length = 22}, 23), 10.0f,
                                     0.4f);
  const auto pale = common::wash(g, colour, 0.35f);
  return common::darken(g, pale, common::product(g, {lines, shade, common::paper(g, gray, 0.07f)}));
}

Tensor catGradient(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.8f);
  const auto fur = common::structuredHair(g, gray, 22.0f, 2.0f, 31);
  const std::array<std::array<float, 2>, 2> toneCurve{{{0.0f, 0.05f}, {1.0f, 1.0f}}};
  const auto tone = common::tone(g, gray, 1.5f, toneCurve);
  const auto strokes = g.affine(blocks::thresholdInk(g, tone, fur, 12.0f), -0.6f, 1.0f);
  const auto lightness = common::product(g, {lines, strokes});
  const std::array stops{blocks::GradientStop{0.0f, {0.18f, 0.07f, 0.32f}},
                         blocks::GradientStop{0.4f, {0.75f, 0.25f, 0.35f}},
                         blocks::GradientStop{0.7f, {0.98f, 0.62f, 0.3f}},
                         blocks::GradientStop{1.0f, {1.0f, 0.97f, 0.88f}}};
  return blocks::gradientMap(g, lightness, stops);
}

}  // namespace drawlume::models
