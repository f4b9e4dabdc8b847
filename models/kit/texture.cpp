/*
 * Draws marks and noise on square float canvases and filters them, with coordinates that wrap at
 * the borders so marks and blurs cross an edge without a seam. Lines, discs and arcs all end in
 * segment, which keeps the larger value, while fillPolygon blends over what is there, so its place
 * in the drawing order matters. The noise functions draw from the caller's Rng and advance it, so
 * the order of calls decides the pattern.
 */
#include "models/kit/texture.h"

#include <algorithm>
#include <cmath>

namespace drawlume::modelkit {
namespace {

// C++'s % keeps the sign of v, hence the second step: with n = 8, -1 gives -1, then 7. n must be
// positive.
int wrap(int v, int n) { return ((v % n) + n) % n; }

// The slope is zero at 0 and 1, so neighbouring noise cells meet without a crease.
float smoothstep01(float t) { return t * t * (3.0f - 2.0f * t); }

// Distance from p to the segment ab.
float segmentDistance(Point p, Point a, Point b) {
  const float abx = b.x - a.x, aby = b.y - a.y;
  const float len2 = abx * abx + aby * aby;
  // A segment of no length keeps t at 0 and measures the distance to a; disc depends on this.
  float t = len2 > 0 ? ((p.x - a.x) * abx + (p.y - a.y) * aby) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float dx = p.x - (a.x + t * abx), dy = p.y - (a.y + t * aby);
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24; keeping more bits could
// round up to 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }

TileCanvas::TileCanvas(int size, float fill)
    : size_(size), pixels_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), fill) {}

float TileCanvas::at(int x, int y) const {
  return pixels_[static_cast<std::size_t>(wrap(y, size_) * size_ + wrap(x, size_))];
}

float& TileCanvas::at(int x, int y) {
  return pixels_[static_cast<std::size_t>(wrap(y, size_) * size_ + wrap(x, size_))];
}

void TileCanvas::segment(Point a, Point b, float width, float value) {
  const float half = width * 0.5f;
  // The box has room for the soft edge and isn't clipped to the canvas, because at() wraps what
  // lies outside.
  const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1));
  const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1));
  const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1));
  const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float d = segmentDistance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f},
                                      a, b);
      // Coverage falls from 1 to 0 over one pixel centred on the edge: for width 2 it is 1 up to d
      // = 0.5, 0.5 at d = 1 and 0 from d = 1.5.
      const float coverage = std::clamp(half + 0.5f - d, 0.0f, 1.0f);
      if (coverage > 0) at(x, y) = std::max(at(x, y), value * coverage);
    }
  }
}

void TileCanvas::polyline(std::span<const Point> points, float width0, float width1, float value) {
  if (points.size() < 2) return;
  const float steps = static_cast<float>(points.size() - 1);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // Each piece takes the width at its middle: three points tapering from 4 to 2 give 3.5, then
    // 2.5.
    const float t = (static_cast<float>(i) + 0.5f) / steps;
    segment(points[i], points[i + 1], width0 + (width1 - width0) * t, value);
  }
}

void TileCanvas::disc(Point centre, float radius, float value) {
  segment(centre, centre, 2 * radius, value);
}

void TileCanvas::fillPolygon(std::span<const Point> polygon, float value) {
  if (polygon.size() < 3) return;
  float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
  for (const auto& p : polygon) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  auto inside = [&](float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
      const auto& a = polygon[i];
      const auto& b = polygon[j];
      // Counts edges crossed to the right of the point, so regions enclosed twice become holes.
      // The first test also skips horizontal edges, which keeps the division from meeting zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
    for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(std::ceil(maxX)); ++x) {
      float coverage = 0;
      for (float sy : {0.25f, 0.75f}) {
        for (float sx : {0.25f, 0.75f}) {
          if (inside(static_cast<float>(x) + sx, static_cast<float>(y) + sy)) coverage += 0.25f;
        }
      }
      // A polygon larger than the canvas wraps onto the same pixels and blends there again.
      if (coverage > 0) at(x, y) = at(x, y) * (1.0f - coverage) + value * coverage;
    }
  }
}

void TileCanvas::arc(Point centre, float radius, float a0, float a1, float width, float value) {
  // Chords are about 1.5 pixels long, with at least four: radius 30 over a quarter turn gives 31
  // steps.
  const int steps = std::max(4, static_cast<int>(std::abs(a1 - a0) * radius / 1.5f));
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  polyline(points, width, width, value);
}

void TileCanvas::blur(float sigma) {
  // The kernel reaches three sigmas, so sigma 1.5 gives r = 5 and 11 weights. Sigma must not be
  // zero.
  const int r = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
  std::vector<float> k(static_cast<std::size_t>(2 * r + 1));
  float sum = 0;
  for (int i = -r; i <= r; ++i) {
    const float w = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
    k[static_cast<std::size_t>(i + r)] = w;
    sum += w;
  }
  // Weights summing to 1 keep a flat canvas at its level.
  for (auto& w : k) w /= sum;
  // Each pass needs unmodified input, so the horizontal one writes here and the vertical one reads
  // from here while overwriting the canvas.
  std::vector<float> tmp(pixels_.size());
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      float acc = 0;
      for (int i = -r; i <= r; ++i) acc += k[static_cast<std::size_t>(i + r)] * at(x + i, y);
      tmp[static_cast<std::size_t>(y * size_ + x)] = acc;
    }
  }
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      float acc = 0;
      for (int i = -r; i <= r; ++i) {
        acc += k[static_cast<std::size_t>(i + r)] *
               tmp[static_cast<std::size_t>(wrap(y + i, size_) * size_ + x)];
      }
      at(x, y) = acc;
    }
  }
}

void TileCanvas::normalize(float lo, float hi) {
  const auto [mn, mx] = std::ranges::minmax(pixels_);
  // A flat canvas would divide by zero; with a range of 1 every pixel becomes lo.
  const float range = mx > mn ? mx - mn : 1.0f;
  for (auto& p : pixels_) p = lo + (hi - lo) * (p - mn) / range;
}

Tile TileCanvas::tile() const { return {size_, size_, pixels_}; }

TileCanvas valueNoise(int size, int cells, Rng& rng) {
  std::vector<float> lattice(static_cast<std::size_t>(cells * cells));
  // Takes cells × cells numbers from rng, whatever the canvas size.
  for (auto& v : lattice) v = rng.uniform();
  auto node = [&](int i, int j) {
    return lattice[static_cast<std::size_t>(wrap(j, cells) * cells + wrap(i, cells))];
  };
  TileCanvas canvas(size, 0.0f);
  const float cell = static_cast<float>(size) / static_cast<float>(cells);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
      const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
      const float tx = smoothstep01(fx - static_cast<float>(ix));
      const float ty = smoothstep01(fy - static_cast<float>(iy));
      // At the last cell, ix + 1 wraps to lattice column 0, which joins the right edge to the
      // left.
      const float top = node(ix, iy) + (node(ix + 1, iy) - node(ix, iy)) * tx;
      const float bottom = node(ix, iy + 1) + (node(ix + 1, iy + 1) - node(ix, iy + 1)) * tx;
      canvas.at(x, y) = top + (bottom - top) * ty;
    }
  }
  return canvas;
}

TileCanvas fractalNoise(int size, int baseCells, int octaves, float gain, Rng& rng) {
  TileCanvas sum(size, 0.0f);
  float amplitude = 1.0f;
  int cells = baseCells;
  // Stops once cells would be finer than pixels: size 64 from 8 cells gives at most four octaves
  // (8, 16, 32, 64), and skipped ones take nothing from rng.
  for (int o = 0; o < octaves && cells <= size; ++o, cells *= 2, amplitude *= gain) {
    const auto octave = valueNoise(size, cells, rng);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) sum.at(x, y) += amplitude * octave.at(x, y);
    }
  }
  // The raw sum may exceed 1, so it is stretched to span the full range whatever the gain.
  sum.normalize(0.0f, 1.0f);
  return sum;
}

}  // namespace drawlume::modelkit
