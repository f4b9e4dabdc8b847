// Pattern looks: tone drawn with feather and leaf tiles, and gradient maps over stone and gloss.
#include <array>

#include "models/designs/common.h"
#include "models/designs/designs.h"
#include "models/designs/tiles.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

// Three factors are multiplied into one lightness, and only the gradient map at the end brings in
// colour; the picture's own hues are not used.
Tensor blueFeathers(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto lines = common::pencilLines(g, gray, 6.0f, 2.0f);
  const auto tone = common::strokeTone(g, gray, 0.66f, 2.0f);
  // The tone is compared with the feather tile, so the dark parts of the picture fill with
  // feathers and the light parts stay open.
  const auto ink = blocks::thresholdInk(
      g, tone, common::texture(g, gray, tiles::feathers(common::tileSize(g), 48.0f, 2.2f, 71)),
      6.0f);
  // Smooth blue tone under the feathers keeps the forms; the feathers carry the texture.
  const auto lightness = common::product(
      g, {lines, g.affine(ink, -0.7f, 1.0f), g.affine(tone, 0.35f, 0.65f)});
  // Where ink is full and tone is 0, the lightness is 0.3 × 0.65 = 0.195 before contours, about
  // halfway between the first two stops. Feathers alone therefore stay blue, and only contours
  // push the colour down to the darkest navy.
  const std::array stops{blocks::GradientStop{0.0f, {0.02f, 0.06f, 0.25f}},
                         blocks::GradientStop{0.4f, {0.08f, 0.3f, 0.66f}},
                         blocks::GradientStop{0.75f, {0.45f, 0.72f, 0.94f}},
                         blocks::GradientStop{1.0f, {0.95f, 0.98f, 1.0f}}};
  return blocks::gradientMap(g, lightness, stops);
}

Tensor colourfulLeaves(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto tone = common::strokeTone(g, gray, 0.62f, 2.0f);
  // The tile set holds three maps of the same leaves: where a leaf is filled, where its outline
  // runs and which hue it takes.
  const auto leafTiles = tiles::leaves(common::tileSize(g), 40.0f, 2.0f, 72);
  // The order here fixes the channel numbers used by the slices below: 0 is fill, 1 is outline, 2
  // is hue. Laying all three in one call keeps them aligned with each other.
  const std::array layers{leafTiles.fill, leafTiles.outline, leafTiles.hue};
  const auto maps = blocks::tiled(g, gray, layers);
  // Fill and outline are thresholded with the same tone and the same steepness, so that a leaf and
  // its edge respond alike to the picture.
  const auto fill = blocks::thresholdInk(g, tone, g.sliceChannels(maps, 0, 1), 8.0f);
  const auto outline = blocks::thresholdInk(g, tone, g.sliceChannels(maps, 1, 2), 8.0f);
  // Every leaf gets its own colour from an autumn-and-spring palette, blended with the picture's
  // colour there and shaded by its tone.
  const std::array palette{blocks::GradientStop{0.0f, {0.2f, 0.55f, 0.2f}},
                           blocks::GradientStop{0.25f, {0.55f, 0.75f, 0.2f}},
                           blocks::GradientStop{0.45f, {0.95f, 0.78f, 0.15f}},
                           blocks::GradientStop{0.65f, {0.95f, 0.45f, 0.12f}},
                           blocks::GradientStop{0.85f, {0.78f, 0.16f, 0.2f}},
                           blocks::GradientStop{1.0f, {0.2f, 0.5f, 0.55f}}};
  const auto leafColour = blocks::gradientMap(g, g.sliceChannels(maps, 2, 3), palette);
  // The negative amount pushes colours away from grey, which can carry them outside 0…1, hence the
  // clamp before they are blended.
  const auto picture = blocks::clamp01(g, blocks::desaturate(g, blocks::gaussianBlur(g, rgb, 2.0f), -0.5f));
  const auto shadedLeaf = common::darken(g, blocks::mix(g, leafColour, picture, 0.5f),
                                         g.affine(tone, 0.5f, 0.5f));
  // A pale wash of the picture under the leaves keeps the subject readable between them.
  const auto ground = common::darken(g, common::wash(g, picture, 0.8f), g.affine(tone, 0.25f, 0.75f));
  // Leaves keep at least half their brightness in the darkest tone and the ground at least three
  // quarters, so shadows show more strongly in the leaves than between them.
  const auto painted = blocks::mixMasked(g, ground, shadedLeaf, fill);
  const auto lightness = g.mul(g.affine(outline, -0.7f, 1.0f), common::pencilLines(g, gray, 5.0f, 1.6f));
  return common::darken(g, painted, lightness);
}

Tensor stoneGradient(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  // A light blur comes first, so that the picture's fine texture does not compete with the stone
  // relief added below.
  const auto tone = blocks::drawingTone(g, blocks::gaussianBlur(g, gray, 1.2f), 0.55f,
                                        blocks::kWideSigma, 0.7f, 1.2f);
  const auto relief = common::texture(g, gray, tiles::stone(common::tileSize(g), 5, 73));
  // The offset is half the gain, which centres the relief: 0 lowers the tone by 0.175, 0.5 leaves
  // it and 1 raises it by 0.175. A tone of 0.5 thus wanders between 0.325 and 0.675, from near the
  // blue-grey stop to near the sand one.
  const auto value = g.add(tone, g.affine(relief, 0.35f, -0.175f));
  const std::array stops{blocks::GradientStop{0.0f, {0.14f, 0.15f, 0.2f}},
                         blocks::GradientStop{0.28f, {0.34f, 0.38f, 0.46f}},
                         blocks::GradientStop{0.5f, {0.6f, 0.5f, 0.4f}},
                         blocks::GradientStop{0.72f, {0.8f, 0.64f, 0.42f}},
                         blocks::GradientStop{0.9f, {0.92f, 0.86f, 0.7f}},
                         blocks::GradientStop{1.0f, {0.98f, 0.96f, 0.9f}}};
  const auto mapped = blocks::mix(g, blocks::gradientMap(g, value, stops), rgb, 0.2f);
  // Contours come from the picture's own grey, not from the value with relief, so the stone veins
  // are not outlined.
  return common::darken(g, mapped, common::pencilLines(g, gray, 5.0f, 1.2f));
}

Tensor pinkShine(GraphBuilder& g, const Tensor& rgb) {
  const auto gray = blocks::luminance(g, rgb);
  const auto tone = blocks::drawingTone(g, blocks::gaussianBlur(g, gray, 1.0f), 0.55f,
                                        blocks::kWideSigma, 0.8f, 1.3f);
  const std::array stops{blocks::GradientStop{0.0f, {0.18f, 0.02f, 0.14f}},
                         blocks::GradientStop{0.3f, {0.6f, 0.06f, 0.4f}},
                         blocks::GradientStop{0.55f, {0.95f, 0.35f, 0.62f}},
                         blocks::GradientStop{0.8f, {1.0f, 0.72f, 0.84f}},
                         blocks::GradientStop{1.0f, {1.0f, 0.96f, 0.98f}}};
  const auto mapped = blocks::gradientMap(g, tone, stops);
  // Gloss: highlights become crisp white sheens that also bloom softly around themselves.
  const std::array<std::array<float, 2>, 2> highlight{{{0.72f, 0.0f}, {0.9f, 1.0f}}};
  // Tone 0.72 gives no sheen, 0.81 gives half and 0.9 gives full white.
  const auto sheen = blocks::curve(g, tone, highlight);
  const auto bloom = blocks::gaussianBlur(g, sheen, 10.0f);
  // Light sweeping diagonally across the picture, as across a glossy print: a small streak map,
  // laid once over an eighth-size copy and enlarged smoothly.
  constexpr std::int64_t kStreakScale = 8;
  // At the standard size the framed picture is 576 pixels high, so the small copy has 72 rows. The
  // input side has to be a multiple of eight for the enlarged streaks to match the tone again.
  const auto small = g.averagePool(gray, kStreakScale, kStreakScale, 0);
  // The streak tile takes its side from the height alone, which covers the picture exactly once
  // because style inputs are square.
  const std::array streak{tiles::glossStreaks(static_cast<int>(small.height()))};
  const auto streaks = blocks::gaussianBlur(
      g, g.upsampleNearest(blocks::tiled(g, small, streak), kStreakScale), 6.0f);
  // Streaks are weighted by tone, from 0.18 on black to 0.45 on white, so dark areas keep their
  // depth. The three parts can add up to 1.55, which is why the sum is clamped before the screen
  // blend.
  const auto light = g.add(g.add(g.affine(sheen, 0.6f, 0.0f), g.affine(bloom, 0.5f, 0.0f)),
                           g.mul(g.affine(streaks, 0.45f, 0.0f), g.affine(tone, 0.6f, 0.4f)));
  return blocks::screen(g, mapped, blocks::broadcastChannels(g, blocks::clamp01(g, light), 3));
}

}  // namespace drawlume::models
