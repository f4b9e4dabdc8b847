// Four-times enlargement that keeps line art crisp without ringing. A steep cubic kernel enlarges
// the picture with deliberate overshoot at edges; the result is then held inside the range of the
// source's 3 × 3 neighbourhood (its minimum and maximum, enlarged smoothly). Overshoot that would
// ring is clipped flat, which turns soft four-pixel ramps into crisp steps, while flat areas,
// whose neighbourhood range is narrow, stay clean.
#include <cmath>
#include <vector>

#include "models/designs/designs.h"
#include "models/kit/blocks.h"

namespace drawlume::models {
namespace {

constexpr std::int64_t kFactor = 4;
constexpr std::int64_t kTaps = 4 * kFactor;  // kernel support of ±2 source pixels
constexpr std::int64_t kBorder = 2;           // source pixels of edge padding

// Keys' cubic convolution kernel with parameter a (−0.5 is Catmull–Rom; lower is steeper).
float cubic(float x, float a) {
  x = std::abs(x);
  if (x < 1) return (a + 2) * x * x * x - (a + 3) * x * x + 1;
  if (x < 2) return a * x * x * x - 5 * a * x * x + 8 * a * x - 4 * a;
  return 0;
}

float linear(float x) { return std::max(0.0f, 1.0f - std::abs(x)); }

// Depthwise transposed-convolution weights enlarging each of three channels by kFactor with the
// separable kernel `k`. Tap t sits (t - 7.5) / 4 source pixels from the source pixel's centre;
// cubic and linear kernels sum to one over the four taps that reach any output pixel.
template <typename Kernel>
modelkit::ConvWeights enlargement(Kernel k) {
  std::vector<float> taps;
  for (std::int64_t t = 0; t < kTaps; ++t) {
    taps.push_back(k((static_cast<float>(t) - 7.5f) / static_cast<float>(kFactor)));
  }
  modelkit::ConvWeights w{3, 1, kTaps, kTaps, {}, {}};
  for (int c = 0; c < 3; ++c) {
    for (auto ty : taps) {
      for (auto tx : taps) w.weights.push_back(ty * tx);
    }
  }
  return w;
}

}  // namespace

Tensor enhance(GraphBuilder& g, const Tensor& rgb) {
  const auto padded = modelkit::blocks::padEdges(g, rgb, kBorder);
  // Output pixel o must lie over source position (o + 0.5) / 4 - 0.5: trimming the padding and
  // the difference between the kernel's and an output block's centres gives exactly 1024 pixels.
  const std::int64_t trim = kBorder * kFactor + (kTaps - kFactor) / 2;
  auto enlarge = [&](const Tensor& x, auto kernel) {
    return g.convTranspose(x, enlargement(kernel), 3, kFactor, trim);
  };
  const auto sharp = enlarge(padded, [](float x) { return cubic(x, -1.0f); });
  const auto lo = enlarge(modelkit::blocks::localMin(g, padded, 1), linear);
  const auto hi = enlarge(modelkit::blocks::localMax(g, padded, 1), linear);
  return g.min(g.max(sharp, lo), hi);
}

}  // namespace drawlume::models
