#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Deterministic synthesis of seamless texture tiles at build time. Everything here depends only
// on its arguments, so the generator writes the same weights on every run and every machine.
namespace drawlume::modelkit {

// A one-channel tile, row-major, that repeats seamlessly in both directions.
struct Tile {
  std::int64_t height = 0;
  std::int64_t width = 0;
  std::vector<float> values;
};

// SplitMix64: small, fast and fully specified, unlike the standard distributions whose output
// differs between library versions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [0, 1).
  float uniform();
  float uniform(float lo, float hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint64_t state_;
};

struct Point {
  float x = 0;
  float y = 0;
};

// A square, wrap-around canvas of float values. Strokes are drawn anti-aliased with "max"
// compositing, which suits both ink coverage and threshold maps (the strongest mark wins).
class TileCanvas {
 public:
  TileCanvas(int size, float fill);

  int size() const { return size_; }
  float at(int x, int y) const;
  float& at(int x, int y);

  // A round-capped segment of the given width whose pixels get max(current, value * coverage).
  void segment(Point a, Point b, float width, float value);
  // Consecutive segments through `points`; widths taper linearly from `width0` to `width1`.
  void polyline(std::span<const Point> points, float width0, float width1, float value);
  void disc(Point centre, float radius, float value);
  // Paints the inside of a closed polygon with `value` over whatever is there (blended by 2 × 2
  // supersampled coverage at its edge), unlike the strokes' "max" compositing.
  void fillPolygon(std::span<const Point> polygon, float value);
  // A ring between radii r - width/2 and r + width/2, from angle a0 to a1 (radians).
  void arc(Point centre, float radius, float a0, float a1, float width, float value);

  // Periodic separable Gaussian blur.
  void blur(float sigma);
  // Linearly maps the current minimum and maximum to lo and hi.
  void normalize(float lo, float hi);
  Tile tile() const;

 private:
  int size_;
  std::vector<float> pixels_;
};

// Seamless value noise with `cells` lattice cells across the tile, smoothly interpolated; 0…1.
TileCanvas valueNoise(int size, int cells, Rng& rng);
// Sum of value-noise octaves, each with twice the cells and `gain` times the amplitude; 0…1.
TileCanvas fractalNoise(int size, int baseCells, int octaves, float gain, Rng& rng);

}  // namespace drawlume::modelkit
