#include "platform/effects/builtin/film_cube.h"

#include <algorithm>
#include <cmath>

#include "platform/effects/look.h"
#include "platform/effects/tone_shape.h"

namespace drawlume::effects {

namespace {

using Rgb = std::array<double, 3>;

double dot(const Rgb& a, const Rgb& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Direction of warm colour (orange) away from grey; its opposite is teal.
constexpr Rgb kWarmAxis{0.70, 0.05, -0.75};
// How much of the colour that lies off the warm-cool axis is kept.
constexpr double kOffAxisKeep = 0.7;
// How much of the colour along the axis is kept; above 1 enriches skin and sky.
constexpr double kOnAxisKeep = 1.1;
constexpr ToneShape kFilmCurve{.contrast = 3.0, .lift = 0.03, .gain = 0.98};
constexpr Rgb kShadowTint{-0.03, 0.01, 0.035};
constexpr Rgb kHighlightTint{0.035, 0.012, -0.03};

Rgb grade(const Rgb& color) {
  const double norm = std::sqrt(dot(kWarmAxis, kWarmAxis));
  const Rgb axis{kWarmAxis[0] / norm, kWarmAxis[1] / norm, kWarmAxis[2] / norm};
  const double grey = dot(color, kLumaWeights);
  const double toned = shapeTone(grey, kFilmCurve);
  const Rgb chroma{color[0] - grey, color[1] - grey, color[2] - grey};
  const double along = dot(chroma, axis);
  Rgb out{};
  for (int c = 0; c < 3; ++c) {
    const double onAxis = along * axis[c];
    const double offAxis = chroma[c] - onAxis;
    const double shadow = (1 - toned) * (1 - toned);
    const double highlight = toned * toned;
    out[c] = std::clamp(toned + kOnAxisKeep * onAxis + kOffAxisKeep * offAxis +
                            shadow * kShadowTint[c] + highlight * kHighlightTint[c],
                        0.0, 1.0);
  }
  return out;
}

}  // namespace

std::vector<std::array<float, 3>> filmLookCube(int dimension) {
  std::vector<std::array<float, 3>> cube;
  cube.reserve(static_cast<std::size_t>(dimension) * dimension * dimension);
  const double step = 1.0 / (dimension - 1);
  for (int b = 0; b < dimension; ++b) {
    for (int g = 0; g < dimension; ++g) {
      for (int r = 0; r < dimension; ++r) {
        const Rgb out = grade({r * step, g * step, b * step});
        cube.push_back({static_cast<float>(out[0]), static_cast<float>(out[1]),
                        static_cast<float>(out[2])});
      }
    }
  }
  return cube;
}

}  // namespace drawlume::effects
