#pragma once

#include <array>
#include <span>

#include "models/kit/blocks.h"
#include "models/kit/graph_builder.h"
#include "models/kit/texture.h"
#include "models/designs/tiles.h"

// Pieces that several designs draw with: paper, pencil lines, tone and ink. Values are 0…1;
// one-channel values are "lightness" (1 = bare paper) unless a comment says otherwise.
namespace drawlume::models::common {

using modelkit::GraphBuilder;
using modelkit::Tensor;
using modelkit::Tile;
using modelkit::blocks::Rgb;

// Side of the texture tiles in pixels of this graph: half the framed picture the style bodies
// work on (576 working-copy pixels), so two tiles cover it exactly.
int tileSize(const GraphBuilder& g);

// `tile` repeated over a picture the size of `like`.
Tensor texture(GraphBuilder& g, const Tensor& like, const Tile& tile);
// Paper lightness 1 - strength * grain, with a seamless grain tile.
Tensor paper(GraphBuilder& g, const Tensor& like, float strength);
// Pencil contours: dodge lines of the gray picture, darkened by `strength` (1 keeps them as the
// dodge gives them, larger is darker).
Tensor pencilLines(GraphBuilder& g, const Tensor& gray, float sigma, float strength);
// Drawing tone (blocks::drawingTone with the exposure `mean`) smoothed by `blur` and stretched so
// that light areas reach 1 and stay bare paper under threshold tiles.
Tensor strokeTone(GraphBuilder& g, const Tensor& gray, float mean, float blur);
// Lightness of shading drawn with a threshold tile: 1 - darkness * ink coverage.
Tensor shading(GraphBuilder& g, const Tensor& tone, const Tile& thresholds, float sharpness,
               float darkness);
// Threshold map of hooked hair strokes that run along the picture's edges: one stroke tile per
// direction, blended by the local structure's orientation.
Tensor structuredHair(GraphBuilder& g, const Tensor& gray, float length, float width,
                      std::uint64_t seed);
// A pencil drawing as lightness: contours times tone-following hatching times a little smooth
// shading times paper grain.
struct PencilRecipe {
  float lineSigma = 6.0f;     // reach of the dodge contours
  float lineStrength = 2.0f;  // darkening of the contours
  float toneMean = 0.62f;     // exposure of the drawing tone (see blocks::drawingTone)
  float lighting = 0.6f;
  float detail = 1.3f;
  float toneBlur = 1.0f;      // smoothing of the tone, which keeps strokes from breaking up
  float toneLow = 0.2f;       // drawing tone that gets the densest hatching
  float toneHigh = 0.88f;     // drawing tone from which the paper stays bare
  tiles::HatchingStyle hatching{};
  std::uint64_t seed = 1;
  float hatchSharpness = 6.0f;
  float hatchDarkness = 0.6f;
  float smoothShade = 0.25f;  // how much plain tone darkens under the hatching
  float grain = 0.08f;
};
Tensor pencilLightness(GraphBuilder& g, const Tensor& gray, const PencilRecipe& recipe);
// Product of one-channel lightness values.
Tensor product(GraphBuilder& g, std::initializer_list<Tensor> factors);
// RGB: `ink` where lightness is 0, `paper` where it is 1, linear between.
Tensor inkOnPaper(GraphBuilder& g, const Tensor& lightness, Rgb ink, Rgb paper);
// Moves colours towards white by `amount`, like a watercolour wash.
Tensor wash(GraphBuilder& g, const Tensor& rgb, float amount);
// RGB picture multiplied by a one-channel lightness.
Tensor darken(GraphBuilder& g, const Tensor& rgb, const Tensor& lightness);

}  // namespace drawlume::models::common
