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

// The colour at lightness 0, with the paper below at lightness 1; graphitePencil and
// verticalHatching share both, so a change here alters two looks.
constexpr Rgb kGraphite{0.16f, 0.16f, 0.18f};
constexpr Rgb kWhitePaper{0.97f, 0.96f, 0.94f};

}  // namespace

Tensor graphitePencil(GraphBuilder& g, const Tensor& rgb) {
  // Fields that are not named keep the defaults of PencilRecipe, so a change to those defaults
  // changes this look too.
  const common::PencilRecipe recipe{.hatching = {.angleDegrees = 40, .crossDegrees = -40},
                                    .seed = 11};
  return common::inkOnPaper(g, common::pencilLightness(g, blocks::luminance(g, rgb), recipe),
                            kGraphite, kWhitePaper);
}

Tensor lightPencil(GraphBuilder& g, const Tensor& rgb) {
  // Pale strokes come from both ends: little hatch darkness and smooth shade in the recipe, and a
  // mid-grey ink colour below in place of graphite. The named fields have to stay in the order in
  // which PencilRecipe declares them, or the code does not compile.
  const common::PencilRecipe recipe{.lineSigma = 4.0f,
                                    .lineStrength = 1.3f,
                                    .toneMean = 0.7f,
                                    .toneLow = 0.1f,
                                    .toneHigh = 0.8f,
                                    .hatching = {.angleDegrees = 50, .crossDegrees = -30,
                                                 .length = 30, .width = 1.8f, .coverage = 0.12f},
                                    .seed = 12,
                                    .hatchDarkness = 0.4f,
                                    .smoothShade = 0.15f,
                                    .grain = 0.05f};
  return common::inkOnPaper(g, common::pencilLightness(g, blocks::luminance(g, rgb), recipe),
                            {0.4f, 0.4f, 0.44f}, {0.99f, 0.99f, 0.98f});
}

Tensor verticalHatching(GraphBuilder& g, const Tensor& rgb) {
  // Both stroke directions are 90 degrees, so darker areas gain more parallel strokes instead of a
  // crossed set.
  const common::PencilRecipe recipe{.lineStrength = 1.8f,
                                    .detail = 1.0f,
                                    .toneBlur = 2.5f,
                                    .hatching = {.angleDegrees = 90, .crossDegrees = 90,
                                                 .length = 56, .width = 2.2f, .coverage = 0.14f},
                                    .seed = 13,
                                    .hatchDarkness = 0.7f};
  return common::inkOnPaper(g, common::pencilLightness(g, blocks::luminance(g, rgb), recipe),
                            kGraphite, kWhitePaper);
}

// Four layers are made separately and multiplied at the end: grainy deposit, broad strokes, hard
// edges and soft contour lines. The first two follow the stretched tone, the last two the plain
// grey, so changing the tone curve leaves the contours alone.
Tensor charcoal(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  // Charcoal catches on the paper's tooth: the grain itself is the threshold map, so mid tones
  // come out as a speckled, smudgy grey and darks fill in solid.
  const auto drawing = blocks::drawingTone(g, gray, 0.55f, blocks::kWideSigma, 0.8f, 1.5f);
  // Tone 0.12 and below becomes full black and 0.85 and above bare paper; 0.485, midway, becomes
  // 0.5.
  const std::array<std::array<float, 2>, 2> stretch{{{0.12f, 0.0f}, {0.85f, 1.0f}}};
  const auto tone = blocks::curve(g, blocks::gaussianBlur(g, drawing, 1.5f), stretch);
  const auto tooth = common::texture(g, gray, tiles::paperGrain(common::tileSize(g), 17));
  // The grain is squeezed from 0…1 into thresholds of 0.2…0.8, so tones below 0.2 are darker than
  // every threshold and tones above 0.8 lighter than all of them. The low steepness of 2.5 keeps
  // the speckles soft.
  const auto deposit = blocks::thresholdInk(g, tone, g.affine(tooth, 0.6f, 0.2f), 2.5f);
  // Broad, blurred strokes give the smudged marks of the stick's side.
  const auto strokes = common::shading(g, tone,
                                       tiles::hatching(common::tileSize(g),
                                                       {.angleDegrees = 65, .crossDegrees = 25,
                                                        .length = 30, .width = 5.0f,
                                                        .coverage = 0.08f},
                                                       14),
                                       3.0f, 0.35f);
  const auto edges = blocks::xdog(g, blocks::gaussianBlur(g, gray, 1.0f),
                                  {.sigma = 1.6f, .k = 1.6f, .tau = 0.98f, .epsilon = 0.0f,
                                   .phi = 30.0f});
  const auto lines = common::pencilLines(g, gray, 8.0f, 2.2f);
  // A full deposit still leaves 0.15 of the lightness, so strokes and edges remain visible inside
  // the dark areas. The strokes are blurred after shading, which softens their finished marks and
  // not just the tone behind them.
  const auto lightness = common::product(
      g, {g.affine(deposit, -0.85f, 1.0f), blocks::gaussianBlur(g, strokes, 1.5f), edges, lines});
  return common::inkOnPaper(g, lightness, {0.05f, 0.05f, 0.05f}, {0.94f, 0.93f, 0.9f});
}

Tensor sepiaPeople(GraphBuilder& g, const Tensor& rgb) {
  const common::PencilRecipe recipe{.hatching = {.angleDegrees = 30, .crossDegrees = -60,
                                                 .length = 22, .width = 2.4f},
                                    .seed = 15,
                                    .hatchDarkness = 0.55f,
                                    .smoothShade = 0.35f,
                                    .grain = 0.1f};
  const auto lightness = common::pencilLightness(g, blocks::luminance(g, rgb), recipe);
  // The middle stop makes the halftones browner than two colours could: at 0.55 a straight blend
  // of the ends would be about (0.65, 0.57, 0.49), a greyish tan, instead of (0.62, 0.42, 0.25).
  const std::array stops{blocks::GradientStop{0.0f, {0.24f, 0.13f, 0.06f}},
                         blocks::GradientStop{0.55f, {0.62f, 0.42f, 0.25f}},
                         blocks::GradientStop{1.0f, {0.98f, 0.93f, 0.84f}}};
  return blocks::gradientMap(g, lightness, stops);
}

}  // namespace drawlume::models
