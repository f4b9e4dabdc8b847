/*
 * Draws texture tiles as grids of floats, from seeded random strokes, noise or plain formulas.
 * Hatching, curls, hair, leaves and feathers share one path: design lengths and widths are
 * multiplied by the tile's fineness, stratified() hands out positions, and shapes go onto a
 * TileCanvas with a tone threshold as their value. Stroke counts come from ratios in which the
 * fineness cancels, so a 576 tile gets as many strokes as a 288 one, only larger. Each seeded
 * function runs a single Rng through all its steps, so adding, removing or moving one draw changes
 * whatever is drawn after it for the same seed.
 */
#include "models/designs/tiles.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>

namespace drawlume::models::tiles {
namespace {

using modelkit::Point;
using modelkit::Rng;
using modelkit::TileCanvas;

constexpr float kPi = std::numbers::pi_v<float>;

float radians(float degrees) { return degrees * kPi / 180.0f; }

// How many times finer a tile of `size` is drawn than the design tile: a whole number, 1 for
// kDesignTileSize and anything smaller.
int finenessOf(int size) {
  // Halves round up: 576 gives 2, 432 (1.5 times) also gives 2, and 400 gives 1. The max catches
  // sizes under half the design size, which would round to 0, a value paperGrain() could not
  // divide by.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) / kDesignTileSize)));
}

// Pixels of a tile of `size` per pixel of the design tile.
float unitOf(int size) { return static_cast<float>(finenessOf(size)); }

// Threshold for stroke layer `layer` of `layers`: the first layer shows from light tones on,
// the last only in the darkest.
float layerThreshold(int layer, int layers) {
  // Six layers give 0.92, 0.76, 0.60, 0.44, 0.28 and 0.12; five go down in steps of 0.2. The max
  // keeps a single layer from dividing by zero.
  return 0.92f - 0.8f * static_cast<float>(layer) / static_cast<float>(std::max(1, layers - 1));
}

// Jittered-grid positions: `perSide`² points, one in each cell, in a random order.
std::vector<Point> stratified(int size, int perSide, Rng& rng) {
  std::vector<Point> points;
  const float cell = static_cast<float>(size) / static_cast<float>(perSide);
  for (int j = 0; j < perSide; ++j) {
    for (int i = 0; i < perSide; ++i) {
      // Braces evaluate from left to right, so x is drawn before y and the layout for a seed does
      // not depend on the compiler.
      points.push_back({(static_cast<float>(i) + rng.uniform()) * cell,
                        (static_cast<float>(j) + rng.uniform()) * cell});
    }
  }
  // Fisher-Yates shuffle: each pass swaps the last unsettled point with one at or before it.
  // Without it, callers would draw row by row from the top. Stopping at 1 also leaves a single
  // point alone.
  for (std::size_t i = points.size(); i > 1; --i) {
    std::swap(points[i - 1], points[static_cast<std::size_t>(rng.next() % i)]);
  }
  return points;
}

// A spiral of `turns` turns drawn with 24 × `fineness` points per turn.
std::vector<Point> spiral(Point centre, float radius, float turns, float rotation, bool clockwise,
                          int fineness = 1) {
  std::vector<Point> points;
  // The turns are cut to whole segments before the fineness multiplies them: 0.9 turns give 21
  // segments at fineness 1 and 42 at 2. The result must not be 0, since t divides by it, so
  // `turns` has to be at least 1/24.
  const int steps = static_cast<int>(turns * 24.0f) * fineness;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    // With y growing downwards, a rising angle runs clockwise on the tile.
    const float a = rotation + (clockwise ? 1.0f : -1.0f) * t * turns * 2 * kPi;
    // The points run from the inside out, starting at 15% of the radius, which leaves the middle
    // open.
    const float r = radius * (0.15f + 0.85f * t);
    points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return points;
}

}  // namespace

Tile paperGrain(int size, std::uint64_t seed) {
  Rng rng(seed);
  // Blotches keep their size relative to the tile; finer tiles gain octaves of finer tooth.
  const float unit = unitOf(size);
  const int fineness = finenessOf(size);
  const int extraOctaves = static_cast<int>(std::lround(std::log2(static_cast<float>(fineness))));
  // The fineness cancels in the second argument, which is 9 for both 288 and 576. Each doubling
  // adds an octave: 5 at fineness 1, 6 at 2 and 7 at 4.
  auto grain = fractalNoise(size, size / (32 * fineness), 5 + extraOctaves, 0.65f, rng);
  TileCanvas fibres(size, 0.0f);
  // Gives 864 fibres at 288 (82944 / 96) and again at 576 (331776 / 384).
  for (int i = 0; i < size * size / (96 * fineness * fineness); ++i) {
    const Point a{rng.uniform(0, static_cast<float>(size)), rng.uniform(0, static_cast<float>(size))};
    // Half a turn covers every orientation a line can have.
    const float angle = rng.uniform(0, kPi);
    const float length = rng.uniform(2, 7) * unit;
    fibres.segment(a, {a.x + length * std::cos(angle), a.y + length * std::sin(angle)},
                   0.8f * unit, rng.uniform(0.3f, 1.0f));
  }
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) grain.at(x, y) = 0.75f * grain.at(x, y) + 0.25f * fibres.at(x, y);
  }
  // Blending narrows the spread of the values, so the stretch to the full range has to follow it.
  grain.normalize(0.0f, 1.0f);
  return grain.tile();
}

Tile hatching(int size, const HatchingStyle& design, std::uint64_t seed) {
  Rng rng(seed);
  TileCanvas canvas(size, 0.0f);
  constexpr int kLayers = 6;
  const float unit = unitOf(size);
  HatchingStyle style = design;
  style.length *= unit;
  style.width *= unit;
  const float area = static_cast<float>(size) * static_cast<float>(size);
  // Covered area divided by the area of one stroke. The default style at 288 gives 0.16 · 82944 /
  // (24 · 2.2) = 251, whose root is cut to 15, so each layer draws 225 strokes.
  const int strokes = static_cast<int>(style.coverage * area / (style.length * style.width));
  const int perSide = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(strokes))));
  for (int layer = 0; layer < kLayers; ++layer) {
    const float direction = layer < kLayers / 2 ? style.angleDegrees : style.crossDegrees;
    for (const auto& p : stratified(size, perSide, rng)) {
      const float a = radians(direction + rng.uniform(-7, 7));
      const float l = style.length * rng.uniform(0.6f, 1.3f);
      const float bow = rng.uniform(-0.06f, 0.06f) * l;
      const Point u{std::cos(a), std::sin(a)}, v{-std::sin(a), std::cos(a)};
      std::vector<Point> points;
      for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8.0f - 0.5f;
        // A parabola that is 0 at both ends (t = ±0.5) and `bow` in the middle, so the ends stay
        // on the straight line through p.
        const float offset = bow * (1.0f - 4.0f * t * t);
        points.push_back({p.x + u.x * t * l + v.x * offset, p.y + u.y * t * l + v.y * offset});
      }
      // Pressure fades in and out along the stroke, like a pencil touching down and lifting.
      const float w = style.width * rng.uniform(0.8f, 1.2f);
      // Lowering by at most 15% keeps the layers apart: the first spans 0.782 to 0.92, still above
      // the second's top of 0.76.
      const float value = layerThreshold(layer, kLayers) * rng.uniform(0.85f, 1.0f);
      // The two halves share the middle one of the nine points, and both have full width there, so
      // the stroke has no gap or jump. A different number of points needs a different split here.
      canvas.polyline(std::span(points).first(5), w * 0.35f, w, value);
      canvas.polyline(std::span(points).last(5), w, w * 0.35f, value);
    }
  }
  return canvas.tile();
}

Tile curls(int size, float designRadius, float designWidth, std::uint64_t seed) {
  Rng rng(seed);
  TileCanvas canvas(size, 0.0f);
  const float radius = designRadius * unitOf(size);
  const float width = designWidth * unitOf(size);
  constexpr int kLayers = 5;
  for (int layer = 0; layer < kLayers; ++layer) {
    // A cell is about 2.4 radii wide, the diameter of the largest curl (1.2 radii). A radius of 11
    // at 288 gives 288 / 26.4, cut to 10 curls a side.
    const int perSide = std::max(1, static_cast<int>(static_cast<float>(size) / (radius * 2.4f)));
    for (const auto& p : stratified(size, perSide, rng)) {
      const float r = radius * rng.uniform(0.7f, 1.2f);
      const auto points = spiral(p, r, rng.uniform(1.3f, 2.2f), rng.uniform(0, 2 * kPi),
                                 rng.uniform() < 0.5f, finenessOf(size));
      canvas.polyline(points, width * 0.6f, width, layerThreshold(layer, kLayers));
    }
  }
  return canvas.tile();
}

Tile hairStrokes(int size, float angleDegrees, float designLength, float designWidth,
                 std::uint64_t seed) {
  Rng rng(seed);
  TileCanvas canvas(size, 0.0f);
  const float length = designLength * unitOf(size);
  const float width = designWidth * unitOf(size);
  const int fineness = finenessOf(size);
  constexpr int kLayers = 6;
  constexpr float kCoverage = 0.1f;
  const float area = static_cast<float>(size) * static_cast<float>(size);
  // Strokes per layer follow from the covered area as in hatching(), with a fixed tenth: length 30
  // and width 2 at 288 give 8294 / 60 = 138, so a grid of 11 by 11.
  const int perSide = std::max(
      1, static_cast<int>(std::sqrt(kCoverage * area / (length * width))));
  for (int layer = 0; layer < kLayers; ++layer) {
    for (const auto& p : stratified(size, perSide, rng)) {
      // A gently bending stroke whose far end rolls up into a curl.
      float a = radians(angleDegrees + rng.uniform(-12, 12));
      // Turn per pixel of path. Dividing by the length keeps the whole bend the same at any
      // fineness: up to 1 radian over a stroke of nominal length.
      const float bend = rng.uniform(-1.0f, 1.0f) / length;
      const float l = length * rng.uniform(0.7f, 1.3f);
      const float sense = rng.uniform() < 0.5f ? -1.0f : 1.0f;
      const float step = l / 16.0f;
      // Starting half a length back roughly centres the stroke on its grid point.
      Point q{p.x - 0.5f * l * std::cos(a), p.y - 0.5f * l * std::sin(a)};
      std::vector<Point> points{q};
      // Finer tiles split every step, so that the curl stays round at their larger size.
      const auto parts = static_cast<float>(fineness);
      for (int i = 0; i < 22; ++i) {
        // The first 14 steps only bend. The last 8 add a turn that grows from 0.0875 to 0.7
        // radians a step, 3.15 in all, so the tip rolls round by about half a circle. The whole
        // path is 22/16 of l.
        const float curl = i >= 14 ? sense * 0.35f * static_cast<float>(i - 13) / 4.0f : 0.0f;
        for (int part = 0; part < fineness; ++part) {
          a += (bend * step + curl) / parts;
          q = {q.x + step / parts * std::cos(a), q.y + step / parts * std::sin(a)};
          points.push_back(q);
        }
      }
      canvas.polyline(points, width, width * 0.45f,
                      layerThreshold(layer, kLayers) * rng.uniform(0.9f, 1.0f));
    }
  }
  return canvas.tile();
}

Tile fishScales(int size, int designScale, float designWidth) {
  const int scale = designScale * finenessOf(size);
  const float width = designWidth * unitOf(size);
  // Whole scales across, and an even number of half-scale rows, so that the stagger repeats.
  assert(size % scale == 0 && (size / (scale / 2)) % 2 == 0);
  TileCanvas canvas(size, 0.0f);
  // The scale has to be even, so that scale / 2 in whole pixels agrees with the row spacing r.
  // Scale 48 at 288 gives 12 rows of 6 scales, the odd rows shifted right by half a scale.
  const int rows = size / (scale / 2);
  const int cols = size / scale;
  const float r = static_cast<float>(scale) * 0.5f;
  constexpr int kLayers = 6;
  // Rows drawn bottom to top so that each scale overlaps the one below it. The rim shows from
  // mid-light tones on and ends in two small inward curls; inner arcs and a dot fill the darks.
  for (int j = rows - 1; j >= 0; --j) {
    for (int i = 0; i < cols; ++i) {
      const Point c{(static_cast<float>(i) + (j % 2 ? 0.5f : 0.0f)) * static_cast<float>(scale),
                    static_cast<float>(j) * r};
      // With y growing downwards these angles follow the lower half of the circle. The thresholds
      // fall from 0.76 for the rim to 0.60 for the curls, 0.44 and 0.28 for the inner arcs and
      // 0.12 for the dot.
      canvas.arc(c, r, 0.12f * kPi, 0.88f * kPi, width * 1.1f, layerThreshold(1, kLayers));
      for (float end : {0.12f * kPi, 0.88f * kPi}) {
        // The right end winds clockwise and the left end anticlockwise, so the two curls mirror
        // each other.
        const float inward = end < kPi / 2 ? 1.0f : -1.0f;
        const Point tip{c.x + r * std::cos(end), c.y + r * std::sin(end)};
        // Set back from the tip by the curl's own radius, so the curl's outer circle touches the
        // rim from inside.
        const Point centre{tip.x - 0.16f * r * std::cos(end), tip.y - 0.16f * r * std::sin(end)};
        canvas.polyline(spiral(centre, 0.16f * r, 0.9f, end, inward > 0, finenessOf(size)),
                        width * 0.8f,
                        width * 0.5f, layerThreshold(2, kLayers));
      }
      for (int ring = 1; ring <= 2; ++ring) {
        const float rr = r * (1.0f - 0.28f * static_cast<float>(ring));
        canvas.arc(c, rr, 0.2f * kPi, 0.8f * kPi, width * 0.8f, layerThreshold(2 + ring, kLayers));
      }
      canvas.disc({c.x, c.y + r * 0.25f}, width * 0.9f, layerThreshold(5, kLayers));
    }
  }
  return canvas.tile();
}

LeafTiles leaves(int size, float designLength, float designWidth, std::uint64_t seed) {
  Rng rng(seed);
  const float leafLength = designLength * unitOf(size);
  const float width = designWidth * unitOf(size);
  const int outlinePoints = 16 * finenessOf(size);
  struct Leaf {
    Point centre;
    float angle, length, threshold, hue;
  };
  // Enough leaves to cover the tile about twice over, each appearing below its own tone.
  const float leafArea = 0.35f * leafLength * leafLength;
  // Length 48 at 288 gives a leaf area of 806 and 2 · 82944 / 806 = 205 leaves, cut to a grid of
  // 14 by 14.
  const int perSide = std::max(
      1, static_cast<int>(std::sqrt(2.0f * static_cast<float>(size * size) / leafArea)));
  std::vector<Leaf> all;
  for (const auto& p : stratified(size, perSide, rng)) {
    // The hue starts at 0.02, so a leaf stays distinct from the 0 of the bare canvas.
    all.push_back({p, rng.uniform(0, 2 * kPi), leafLength * rng.uniform(0.75f, 1.2f),
                   rng.uniform(0.08f, 0.92f), rng.uniform(0.02f, 1.0f)});
  }
  // Ascending order paints the leaves with the highest thresholds last. A stable sort keeps ties
  // in their drawn order, so the result does not depend on the library's sort.
  std::ranges::stable_sort(all, {}, &Leaf::threshold);
  TileCanvas fill(size, 0.0f), outline(size, 0.0f), hue(size, 0.0f);
  for (const auto& leaf : all) {
    const Point u{std::cos(leaf.angle), std::sin(leaf.angle)};
    const Point v{-u.y, u.x};
    const float l = leaf.length;
    auto at = [&](float s, float t) {
      return Point{leaf.centre.x + u.x * s + v.x * t, leaf.centre.y + u.y * s + v.y * t};
    };
    std::vector<Point> upper, lower, rib;
    for (int i = 0; i <= outlinePoints; ++i) {
      const auto n = static_cast<float>(outlinePoints);
      const float s = (static_cast<float>(i) / n - 0.5f) * l;
      // Zero at both ends and 0.22 l in the middle, so the two sides meet in points.
      const float half = 0.22f * l * std::sin(kPi * static_cast<float>(i) / n);
      upper.push_back(at(s, half));
      lower.push_back(at(s, -half));
      rib.push_back(at(s, 0));
    }
    std::vector<Point> shape = upper;
    // Out along one side and back along the other; with `lower` unreversed the polygon would cross
    // itself.
    shape.insert(shape.end(), lower.rbegin(), lower.rend());
    fill.fillPolygon(shape, leaf.threshold);
    hue.fillPolygon(shape, leaf.hue);
    // Wipes the lines of earlier leaves under this one before its own are drawn; otherwise their
    // outlines and veins would show through it.
    outline.fillPolygon(shape, 0.0f);
    outline.polyline(upper, width, width, leaf.threshold);
    outline.polyline(lower, width, width, leaf.threshold);
    outline.polyline(rib, width * 0.8f, width * 0.5f, leaf.threshold);
    for (int k = 1; k <= 4; ++k) {
      const float s = (static_cast<float>(k) / 5.0f - 0.5f) * l;
      const float half = 0.2f * l * std::sin(kPi * static_cast<float>(k) / 5.0f);
      for (float side : {-1.0f, 1.0f}) {
        outline.segment(at(s, 0), at(s + 0.12f * l, side * half), width * 0.6f, leaf.threshold);
      }
    }
    // The stalk reaches 0.12 l past the leaf's shape and goes into the outline tile alone, so this
    // leaf puts no fill or hue beneath it.
    outline.segment(at(0.5f * l, 0), at(0.62f * l, 0), width * 0.8f, leaf.threshold);
  }
  return {fill.tile(), outline.tile(), hue.tile()};
}

Tile feathers(int size, float designLength, float designWidth, std::uint64_t seed) {
  Rng rng(seed);
  const float featherLength = designLength * unitOf(size);
  const float width = designWidth * unitOf(size);
  TileCanvas canvas(size, 0.0f);
  // Spaces the feathers closer than their length: 288 / 72 · 1.6 = 6.4, so 6 a side.
  const int perSide = std::max(1, static_cast<int>(static_cast<float>(size) / featherLength * 1.6f));
  for (const auto& p : stratified(size, perSide, rng)) {
    const float a = rng.uniform(-0.5f, 0.5f) - kPi / 4;
    const float bend = rng.uniform(0.6f, 1.2f) / featherLength;
    const float l = featherLength * rng.uniform(0.8f, 1.2f);
    std::vector<Point> shaft;
    std::vector<float> angles;
    for (int i = 0; i <= 20; ++i) {
      const float s = (static_cast<float>(i) / 20.0f - 0.5f) * l;
      const float ang = a + bend * s;
      // A parabola leaving the straight axis by half of bend · s². Its heading at s is close to a
      // + bend · s, which `angles` keeps so that the barbs turn with the shaft.
      shaft.push_back({p.x + s * std::cos(a) - 0.5f * bend * s * s * std::sin(a),
                       p.y + s * std::sin(a) + 0.5f * bend * s * s * std::cos(a)});
      angles.push_back(ang);
    }
    canvas.polyline(shaft, width * 1.2f, width * 0.5f, layerThreshold(0, 5));
    // Starting at 2 leaves the first tenth of the shaft bare, and the sine shrinks the barbs to
    // nothing at the tip. The 20 has to match the number of shaft segments above.
    for (std::size_t i = 2; i < shaft.size(); ++i) {
      const float fraction = static_cast<float>(i) / 20.0f;
      const float barb = 0.28f * l * std::sin(kPi * fraction);
      for (float side : {-1.0f, 1.0f}) {
        // Barbs leave the shaft at about 55 degrees, sweeping towards the tip.
        const float ba = angles[i] + side * 0.95f;
        const Point end{shaft[i].x + barb * std::cos(ba), shaft[i].y + barb * std::sin(ba)};
        // Barb pairs take turns through four thresholds: pairs 4, 8 and 12 show from 0.72 down,
        // pairs 5 and 9 from 0.52, 6 and 10 from 0.32, and 3 and 7 from 0.12. Darker tones so fill
        // in between barbs already there.
        canvas.segment(shaft[i], end, width * 0.6f, layerThreshold(1 + static_cast<int>(i % 4), 5));
      }
    }
  }
  return canvas.tile();
}

Tile stone(int size, int cells, std::uint64_t seed) {
  Rng rng(seed);
  std::vector<Point> sites;
  const float cell = static_cast<float>(size) / static_cast<float>(cells);
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      // Keeping to the middle 80% of each cell holds neighbouring sites at least a fifth of a cell
      // apart.
      sites.push_back({(static_cast<float>(i) + rng.uniform(0.1f, 0.9f)) * cell,
                       (static_cast<float>(j) + rng.uniform(0.1f, 0.9f)) * cell});
    }
  }
  const auto mottle = fractalNoise(size, 4, 5, 0.6f, rng);
  const float s = static_cast<float>(size);
  // Height: each stone bulges towards its middle and its face is mottled; joints are grooves.
  TileCanvas height(size, 0.0f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d1 = 1e9f, d2 = 1e9f;
      for (const auto& site : sites) {
        float dx = std::abs(static_cast<float>(x) + 0.5f - site.x);
        float dy = std::abs(static_cast<float>(y) + 0.5f - site.y);
        // Takes the shorter way round the tile, which makes the stones continue across its edges:
        // at size 288, a pixel centre at 0.5 and a site at 287.5 are 1 apart, not 287.
        dx = std::min(dx, s - dx);
        dy = std::min(dy, s - dy);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < d1) {
          // The old nearest site becomes the second nearest, so d2 has to be set before d1 is
          // overwritten.
          d2 = d1;
          d1 = d;
        } else if (d < d2) {
          d2 = d;
        }
      }
      // 0 on a joint, where two sites are equally far away, and 1 once the distances differ by
      // 0.35 of a cell. The square root below makes the sides of the groove steep: an edge of 0.25
      // already gives half the height.
      const float edge = std::min(1.0f, (d2 - d1) / (0.35f * cell));
      height.at(x, y) = std::sqrt(edge) + 0.35f * mottle.at(x, y);
    }
  }
  // Lit from the upper left: shade = height plus its slope towards the light, measured across
  // two design pixels.
  const int step = finenessOf(size);
  // A second canvas is needed because each pixel reads neighbours of `height` that must still be
  // unshaded. Those reads go up to `step` pixels past the border, to -1 in the first column at
  // fineness 1, so at() has to accept such coordinates.
  TileCanvas shaded(size, 0.0f);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      shaded.at(x, y) = height.at(x, y) + 1.5f * (height.at(x - step, y - step) -
                                                  height.at(x + step, y + step));
    }
  }
  // Blurring pulls the extremes in, so it comes before the final stretch.
  shaded.blur(0.7f * unitOf(size));
  shaded.normalize(0.0f, 1.0f);
  return shaded.tile();
}

Tile glossStreaks(int size) {
  TileCanvas canvas(size, 0.0f);
  const float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Position across the streaks, 0 at the upper-left corner and 1 at the lower-right.
      const float t = (static_cast<float>(x) + static_cast<float>(y)) / (2.0f * s);
      // Bell curves around fixed values of t, so the streaks scale with the tile and need no
      // fineness. At 288 the broad one is strongest where x + y is about 184, the narrow one at
      // about 265.
      const float broad = std::exp(-(t - 0.32f) * (t - 0.32f) / 0.012f);
      const float narrow = std::exp(-(t - 0.46f) * (t - 0.46f) / 0.0015f);
      // Where the streaks overlap the sum peaks near 0.92, so the min takes effect only if the
      // weights or widths grow.
      canvas.at(x, y) = std::min(1.0f, 0.6f * broad + 0.8f * narrow);
    }
  }
  return canvas.tile();
}

}  // namespace drawlume::models::tiles
