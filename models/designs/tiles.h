#pragma once

#include <cstdint>

#include "models/kit/texture.h"

// The texture tiles the designs draw with. Threshold tiles hold, per pixel, the tone below which
// that pixel turns to ink: strokes drawn first carry high thresholds and already show in light
// areas, later strokes only in darker ones, so stroke density follows tone.
//
// Lengths and widths are given in pixels of the working copy, where a tile is kDesignTileSize
// pixels across. A tile asked for at a whole multiple of that size is the same pattern drawn at
// that resolution: its strokes are proportionally longer and wider, crisp rather than enlarged.
namespace drawlume::models::tiles {

using modelkit::Tile;

inline constexpr int kDesignTileSize = 288;

// Paper grain around 0.5: fine fibres over soft blotches, 0…1.
Tile paperGrain(int size, std::uint64_t seed);
struct HatchingStyle {
  float angleDegrees = 45;   // 0 = horizontal, 90 = vertical (y grows downwards)
  float crossDegrees = -50;  // direction of the strokes that only darker tones add
  float length = 24;         // pixels
  float width = 2.2f;        // pixels
  float coverage = 0.16f;    // fraction of the tile each of the six stroke layers covers
};
// Pencil hatching: six layers of short tapered strokes, the first three along `angleDegrees`, the
// darker three across them along `crossDegrees`.
Tile hatching(int size, const HatchingStyle& style, std::uint64_t seed);
// Small spiral curls of radius around `radius` pixels.
Tile curls(int size, float radius, float width, std::uint64_t seed);
// Short curved hair strokes bending around `angleDegrees`.
Tile hairStrokes(int size, float angleDegrees, float length, float width, std::uint64_t seed);
// Overlapping fish scales in a staggered grid of `scale` pixels; `size` must hold an even number
// of half-scale rows and whole scales across.
Tile fishScales(int size, int scale, float width);
// Scattered leaves at random angles, in three aligned tiles: the threshold of each leaf's filled
// shape, the threshold of its outline, midrib and veins (the same leaf's threshold), and a random
// value per leaf for its colour. Leaves that show in lighter tones lie on top, so they stay whole.
struct LeafTiles {
  Tile fill;
  Tile outline;
  Tile hue;
};
LeafTiles leaves(int size, float leafLength, float width, std::uint64_t seed);
// Feathers: a curved shaft with barbs on both sides.
Tile feathers(int size, float featherLength, float width, std::uint64_t seed);
// Dry-stone wall in relief, lit from the upper left: rounded, mottled stones of a seamless Voronoi
// pattern with dark joints; 0…1 around a mid grey.
Tile stone(int size, int cells, std::uint64_t seed);

// Light falling diagonally across a glossy surface, as two soft streaks from the lower left to
// the upper right; 0…1, meant to be stretched over the whole picture (it does not repeat).
Tile glossStreaks(int size);

}  // namespace drawlume::models::tiles
