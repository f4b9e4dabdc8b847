#include "platform/effects/builtin/color_cube.h"

#include <algorithm>
#include <memory>

#include "platform/effects/builtin/film_cube.h"
#include "platform/effects/tone_curve.h"
#include "platform/effects/working_space.h"

namespace drawlume::effects {

namespace {

float lerp(float a, float b, float t) { return a + t * (b - a); }

// The lattice as linear light, so that blending between lattice points blends light.
std::shared_ptr<const std::vector<float>> linearLattice(
    const std::vector<std::array<float, 3>>& colors) {
  auto lattice = std::make_shared<std::vector<float>>();
  lattice->reserve(3 * colors.size());
  for (const auto& color : colors) {
    for (const float value : color) {
      lattice->push_back(static_cast<float>(decodeSrgb(clampUnit(value))));
    }
  }
  return lattice;
}

}  // namespace

std::optional<EffectImage> apply(const EffectImage& input, const ColorCubeParams& params) {
  const int n = params.cubeDimension;
  if (n < ColorCubeParams::kMinDimension || n > ColorCubeParams::kMaxDimension) return std::nullopt;
  const std::size_t entries = static_cast<std::size_t>(n) * n * n;
  if (!params.cubeData.empty() && params.cubeData.size() != entries) return std::nullopt;

  const auto lattice = linearLattice(params.cubeData.empty() ? filmLookCube(n) : params.cubeData);
  const ToneCurve encode = ToneCurve::sampled(encodeSrgb);
  const float last = static_cast<float>(n - 1);
  return input.appending(makeColorStage([encode, lattice, base = lattice->data(), n, last](Rgba p) {
    const float x = encode(p.r) * last;
    const float y = encode(p.g) * last;
    const float z = encode(p.b) * last;
    const int ix = std::min(static_cast<int>(x), n - 2);
    const int iy = std::min(static_cast<int>(y), n - 2);
    const int iz = std::min(static_cast<int>(z), n - 2);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const float fz = z - static_cast<float>(iz);
    const int dy = 3 * n;
    const int dz = 3 * n * n;
    const float* c = base + 3 * ix + dy * iy + dz * iz;
    float out[3];
    for (int ch = 0; ch < 3; ++ch) {
      const float* k = c + ch;
      const float front = lerp(lerp(k[0], k[3], fx), lerp(k[dy], k[dy + 3], fx), fy);
      const float back = lerp(lerp(k[dz], k[dz + 3], fx), lerp(k[dz + dy], k[dz + dy + 3], fx), fy);
      out[ch] = lerp(front, back, fz);
    }
    return Rgba{out[0], out[1], out[2], p.a};
  }));
}

}  // namespace drawlume::effects
