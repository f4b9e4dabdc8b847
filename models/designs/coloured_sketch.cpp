// Coloured sketches: pencil contours and tone-following strokes over washed or remapped colour.
#include <array>

#include "models/designs/common.h"
#include "models/designs/designs.h"
#include "models/designs/tiles.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

Tensor lightColouredPencil(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto colour = blocks::clamp01(
      g, blocks::desaturate(g, blocks::flattenedColours(g, rgb, 2, 400.0f), -0.3f));
  // Coloured-pencil strokes carry the picture's own colour over a pale wash of it.
  const auto tone = common::strokeTone(g, gray, 0.66f, 1.0f);
  const auto strokes = blocks::thresholdInk(
      g, tone,
      common::texture(g, gray, tiles::hatching(common::tileSize(g),
                                               {.angleDegrees = 45, .crossDegrees = -45,
                                                .length = 22, .width = 2.0f, .coverage = 0.14f},
                                               21)),
      6.0f);
  const auto coloured = blocks::mixMasked(g, common::wash(g, colour, 0.72f),
                                          g.affine(colour, 0.95f, 0.0f), strokes);
  const auto lines = common::pencilLines(g, gray, 5.0f, 1.6f);
  return common::darken(g, coloured, g.mul(lines, common::paper(g, gray, 0.06f)));
}

Tensor ladyFaceShade(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto colour = blocks::flattenedColours(g, rgb, 2, 400.0f);
  // Soft shading: a blurred tone laid as a smooth wash, with only a whisper of hatching in the
  // shadows, so that skin stays smooth in colour and after a monochrome finish alike.
  const auto tone = common::strokeTone(g, gray, 0.66f, 3.0f);
  const auto hatched = common::shading(g, tone,
                                       tiles::hatching(common::tileSize(g),
                                                       {.angleDegrees = 50, .crossDegrees = -40,
                                                        .length = 28, .width = 2.0f,
                                                        .coverage = 0.1f},
                                                       22),
                                       5.0f, 0.3f);
  // The colour is laid as a light wash; the drawing's tone supplies the darks.
  const auto soft = g.affine(tone, 0.55f, 0.45f);
  const auto lines = common::pencilLines(g, gray, 7.0f, 1.8f);
  const auto lightness =
      common::product(g, {lines, hatched, soft, common::paper(g, gray, 0.05f)});
  return common::darken(g, common::wash(g, colour, 0.5f), lightness);
}

Tensor peopleShade(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  // Warm the colours the way skin is shaded with sanguine and ochre pencils.
  const std::array<float, 9> warm{1.05f, 0.1f, 0.0f, 0.05f, 0.92f, 0.0f, 0.0f, 0.05f, 0.78f};
  const std::array<float, 3> lift{0.04f, 0.02f, 0.0f};
  const auto colour = blocks::mixChannels(g, blocks::gaussianBlur(g, rgb, 1.5f), warm, lift);
  const auto tone = common::strokeTone(g, gray, 0.62f, 1.5f);
  const auto strokes = blocks::thresholdInk(
      g, tone,
      common::texture(g, gray, tiles::hatching(common::tileSize(g),
                                               {.angleDegrees = 60, .crossDegrees = -30,
                                                .length = 18, .width = 1.8f, .coverage = 0.12f},
                                               23)),
      5.0f);
  // Strokes in sanguine over a warm wash of the picture.
  const std::array<float, 3> sanguine{0.55f, 0.2f, 0.12f};
  const auto ink = blocks::mixChannels(g, strokes, std::array<float, 3>{0, 0, 0}, sanguine);
  const auto washed = common::wash(g, colour, 0.45f);
  const auto shaded = blocks::mixMasked(g, washed, g.mul(washed, ink), g.affine(strokes, 0.6f, 0.0f));
  const auto lines = common::pencilLines(g, gray, 6.0f, 1.8f);
  return common::darken(g, shaded, g.mul(lines, common::paper(g, gray, 0.07f)));
}

Tensor catGradient(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto tone = common::strokeTone(g, gray, 0.6f, 1.5f);
  const auto fur = blocks::thresholdInk(g, tone, common::structuredHair(g, gray, 22.0f, 2.0f, 31),
                                        6.0f);
  // The gradient is driven by the smooth tone, darkened where fur strokes fall.
  const auto value = common::product(
      g, {g.affine(tone, 0.7f, 0.3f), g.affine(fur, -0.45f, 1.0f),
          common::pencilLines(g, gray, 5.0f, 1.8f)});
  const std::array stops{blocks::GradientStop{0.0f, {0.16f, 0.06f, 0.3f}},
                         blocks::GradientStop{0.35f, {0.62f, 0.18f, 0.42f}},
                         blocks::GradientStop{0.65f, {0.96f, 0.52f, 0.3f}},
                         blocks::GradientStop{0.85f, {1.0f, 0.82f, 0.5f}},
                         blocks::GradientStop{1.0f, {1.0f, 0.98f, 0.92f}}};
  return blocks::gradientMap(g, value, stops);
}

}  // namespace drawlume::models
