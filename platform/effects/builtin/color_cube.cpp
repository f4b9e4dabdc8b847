#include "platform/effects/builtin/color_cube.h"

#include <algorithm>
#include <memory>

#include "platform/effects/builtin/film_cube.h"
#include "platform/effects/tone_curve.h"
#include "platform/effects/working_space.h"

namespace drawlume::effects {

namespace {

double encodeClamped(double light) { return encodeSrgb(std::clamp(light, 0.0, 1.0)); }
double decodeClamped(double encoded) { return decodeSrgb(std::clamp(encoded, 0.0, 1.0)); }

float lerp(float a, float b, float t) { return a + t * (b - a); }

std::shared_ptr<const std::vector<float>> flatLattice(const std::vector<std::array<float, 3>>& colors) {
  auto lattice = std::make_shared<std::vector<float>>();
  lattice->reserve(3 * colors.size());
  for (const auto& color : colors) lattice->insert(lattice->end(), color.begin(), color.end());
  return lattice;
}

// Replaces each perceptual colour (every value in 0 … 1) by the cube's colour there, blended
// trilinearly between the eight surrounding lattice points. Written as one flat loop with the
// table indexed directly, a form GCC vectorises.
void cubeRow(const float* __restrict lattice, int n, float* __restrict r, float* __restrict g,
             float* __restrict b, int count) {
  const float last = static_cast<float>(n - 1);
  const int dy = 3 * n;
  const int dz = 3 * n * n;
  for (int i = 0; i < count; ++i) {
    const float x = r[i] * last;
    const float y = g[i] * last;
    const float z = b[i] * last;
    const int ix = std::min(static_cast<int>(x), n - 2);
    const int iy = std::min(static_cast<int>(y), n - 2);
    const int iz = std::min(static_cast<int>(z), n - 2);
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    const float fz = z - static_cast<float>(iz);
    const int corner = 3 * ix + dy * iy + dz * iz;
    float out[3];
    for (int ch = 0; ch < 3; ++ch) {
      const int k = corner + ch;
      const float front = lerp(lerp(lattice[k], lattice[k + 3], fx),
                               lerp(lattice[k + dy], lattice[k + dy + 3], fx), fy);
      const float back = lerp(lerp(lattice[k + dz], lattice[k + dz + 3], fx),
                              lerp(lattice[k + dz + dy], lattice[k + dz + dy + 3], fx), fy);
      out[ch] = lerp(front, back, fz);
    }
    r[i] = out[0];
    g[i] = out[1];
    b[i] = out[2];
  }
}

}  // namespace

std::optional<EffectImage> apply(const EffectImage& input, const ColorCubeParams& params) {
  const int n = params.cubeDimension;
  if (n < ColorCubeParams::kMinDimension || n > ColorCubeParams::kMaxDimension) return std::nullopt;
  const std::size_t entries = static_cast<std::size_t>(n) * n * n;
  if (!params.cubeData.empty() && params.cubeData.size() != entries) return std::nullopt;

  // Looked up and blended in perceptual values, the space the cube is written in, so a cube that
  // holds its own coordinates leaves the picture as it is.
  const auto lattice = flatLattice(params.cubeData.empty() ? filmLookCube(n) : params.cubeData);
  ColorStage stage;
  stage.row = [encode = ToneCurve::sampled(encodeClamped), decode = ToneCurve::sampled(decodeClamped),
               lattice, n](const PixelRow& row) {
    encode.applyToRow(row.r, row.count);
    encode.applyToRow(row.g, row.count);
    encode.applyToRow(row.b, row.count);
    cubeRow(lattice->data(), n, row.r, row.g, row.b, row.count);
    decode.applyToRow(row.r, row.count);
    decode.applyToRow(row.g, row.count);
    decode.applyToRow(row.b, row.count);
  };
  // The reference: exact transfer functions around the same lattice blend, one pixel at a time.
  stage.pixel = [lattice, n](Rgba p, float, float) {
    float r = static_cast<float>(encodeClamped(p.r));
    float g = static_cast<float>(encodeClamped(p.g));
    float b = static_cast<float>(encodeClamped(p.b));
    cubeRow(lattice->data(), n, &r, &g, &b, 1);
    return Rgba{static_cast<float>(decodeClamped(r)), static_cast<float>(decodeClamped(g)),
                static_cast<float>(decodeClamped(b)), p.a};
  };
  stage.shape.emplace();
  stage.shape->input = StageShape::Input::Cube;
  stage.shape->cube = lattice;
  stage.shape->cubeSize = n;
  return input.appending(std::move(stage));
}

}  // namespace drawlume::effects
