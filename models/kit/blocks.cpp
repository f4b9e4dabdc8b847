#include "models/kit/blocks.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace drawlume::modelkit::blocks {
namespace {

constexpr float kTiny = 1e-4f;

std::vector<float> gaussianKernel(float sigma) {
  const int r = std::max(1, static_cast<int>(std::ceil(3.0f * sigma)));
  std::vector<float> k;
  float sum = 0;
  for (int i = -r; i <= r; ++i) {
    k.push_back(std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma)));
    sum += k.back();
  }
  for (auto& w : k) w /= sum;
  return k;
}

// Coefficients c_k of f(x) = y_0 + sum_k c_k * relu(x - x_k) for the piecewise-linear curve
// through `xs`/`ys`, flat before the first and after the last point.
std::vector<float> hingeCoefficients(std::span<const float> xs, std::span<const float> ys) {
  std::vector<float> c(xs.size(), 0.0f);
  float previousSlope = 0;
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    const float slope = (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
    c[k] = slope - previousSlope;
    previousSlope = slope;
  }
  c.back() = -previousSlope;
  return c;
}

// relu(x - knot_k) for every channel of x and every knot: channels * knots channels, grouped
// channel by channel.
Tensor hinges(GraphBuilder& g, const Tensor& x, std::span<const float> knots) {
  const auto n = static_cast<std::int64_t>(knots.size());
  ConvWeights w{x.channels() * n, 1, 1, 1, {}, {}};
  for (std::int64_t c = 0; c < x.channels(); ++c) {
    for (auto knot : knots) {
      w.weights.push_back(1.0f);
      w.bias.push_back(-knot);
    }
  }
  return g.relu(g.conv(x, w, {.groups = x.channels()}));
}

}  // namespace

Tensor fromBytes(GraphBuilder& g, const Tensor& image) {
  return g.affine(image, 1.0f / 255.0f, 0.0f);
}

void toBytes(GraphBuilder& g, const Tensor& rgb, const std::string& outputName) {
  g.output(g.affine(rgb, 255.0f, 0.0f), outputName);
}

Tensor clamp01(GraphBuilder& g, const Tensor& x) {
  return g.sub(g.relu(x), g.relu(g.affine(x, 1.0f, -1.0f)));
}

Tensor luminance(GraphBuilder& g, const Tensor& rgb) {
  const std::array<float, 3> weights{0.299f, 0.587f, 0.114f};
  return mixChannels(g, rgb, weights, {});
}

Tensor broadcastChannels(GraphBuilder& g, const Tensor& x, std::int64_t channels) {
  assert(x.channels() == 1);
  std::vector<float> ones(static_cast<std::size_t>(channels), 1.0f);
  return mixChannels(g, x, ones, {});
}

Tensor mixChannels(GraphBuilder& g, const Tensor& x, std::span<const float> matrix,
                   std::span<const float> bias) {
  const auto out = static_cast<std::int64_t>(matrix.size()) / x.channels();
  return g.conv(x, {out, x.channels(), 1, 1, {matrix.begin(), matrix.end()},
                    {bias.begin(), bias.end()}});
}

Tensor desaturate(GraphBuilder& g, const Tensor& rgb, float amount) {
  const std::array<float, 3> luma{0.299f, 0.587f, 0.114f};
  std::vector<float> m;
  for (int o = 0; o < 3; ++o) {
    for (int i = 0; i < 3; ++i) {
      m.push_back(amount * luma[static_cast<std::size_t>(i)] + (o == i ? 1.0f - amount : 0.0f));
    }
  }
  return mixChannels(g, rgb, m, {});
}

Tensor padEdges(GraphBuilder& g, const Tensor& x, std::int64_t pad) {
  const auto h = x.height(), w = x.width();
  std::vector<Tensor> rows(static_cast<std::size_t>(pad), g.crop(x, 0, 0, 1, w));
  rows.push_back(x);
  rows.insert(rows.end(), static_cast<std::size_t>(pad), g.crop(x, h - 1, 0, 1, w));
  const auto tall = g.concat(rows, 2);
  std::vector<Tensor> cols(static_cast<std::size_t>(pad), g.crop(tall, 0, 0, tall.height(), 1));
  cols.push_back(tall);
  cols.insert(cols.end(), static_cast<std::size_t>(pad),
              g.crop(tall, 0, w - 1, tall.height(), 1));
  return g.concat(cols, 3);
}

Tensor localMax(GraphBuilder& g, const Tensor& x, std::int64_t radius) {
  return g.maxPool(x, 2 * radius + 1, 1, radius);
}

Tensor localMin(GraphBuilder& g, const Tensor& x, std::int64_t radius) {
  return g.affine(localMax(g, g.affine(x, -1.0f, 0.0f), radius), -1.0f, 0.0f);
}

Tensor separableFilter(GraphBuilder& g, const Tensor& x, std::span<const float> rowKernel,
                       std::span<const float> columnKernel) {
  const auto c = x.channels();
  const auto kw = static_cast<std::int64_t>(rowKernel.size());
  const auto kh = static_cast<std::int64_t>(columnKernel.size());
  ConvWeights rows{c, 1, 1, kw, {}, {}};
  ConvWeights cols{c, 1, kh, 1, {}, {}};
  for (std::int64_t i = 0; i < c; ++i) {
    rows.weights.insert(rows.weights.end(), rowKernel.begin(), rowKernel.end());
    cols.weights.insert(cols.weights.end(), columnKernel.begin(), columnKernel.end());
  }
  auto y = g.conv(x, rows, {.groups = c});
  return g.conv(y, cols, {.groups = c});
}

Tensor gaussianBlur(GraphBuilder& g, const Tensor& x, float sigma) {
  constexpr float kDirectLimit = 3.0f;
  if (sigma <= kDirectLimit) {
    const auto k = gaussianKernel(sigma);
    return separableFilter(g, x, k, k);
  }
  std::int64_t factor = 1;
  while (sigma / static_cast<float>(factor) > kDirectLimit / 1.5f) factor *= 2;
  assert(x.height() % factor == 0 && x.width() % factor == 0);
  auto small = g.averagePool(x, factor, factor, 0);
  // The pooling box already contributes variance (factor² - 1) / 12 in full-size pixels.
  const float f = static_cast<float>(factor);
  const float residual = std::sqrt(std::max(0.25f, sigma * sigma - (f * f - 1.0f) / 12.0f)) / f;
  const auto k = gaussianKernel(residual);
  small = separableFilter(g, small, k, k);
  const auto smooth = gaussianKernel(0.5f * f);
  return separableFilter(g, g.upsampleNearest(small, factor), smooth, smooth);
}

Tensor sobel(GraphBuilder& g, const Tensor& gray) {
  assert(gray.channels() == 1);
  ConvWeights w{2, 1, 3, 3,
                {-1, 0, 1, -2, 0, 2, -1, 0, 1,  //
                 -1, -2, -1, 0, 0, 0, 1, 2, 1},
                {}};
  for (auto& v : w.weights) v /= 8.0f;
  return g.conv(gray, w);
}

Tensor gradientMagnitude(GraphBuilder& g, const Tensor& gray) {
  const auto d = sobel(g, gray);
  const std::array<float, 2> sum{1.0f, 1.0f};
  const std::array<float, 1> tiny{kTiny * kTiny};
  return g.sqrt(mixChannels(g, g.mul(d, d), sum, tiny));
}

Tensor dodgeLines(GraphBuilder& g, const Tensor& gray, float sigma) {
  const auto lifted = g.affine(gray, 1.0f, 0.02f);
  const auto ratio = g.div(lifted, gaussianBlur(g, lifted, sigma));
  return g.affine(g.relu(g.affine(ratio, -1.0f, 1.0f)), -1.0f, 1.0f);
}

Tensor xdog(GraphBuilder& g, const Tensor& gray, const XdogParams& p) {
  const auto fine = gaussianBlur(g, gray, p.sigma);
  const auto coarse = gaussianBlur(g, gray, p.sigma * p.k);
  const auto difference = g.sub(fine, g.affine(coarse, p.tau, 0.0f));
  // 1 where difference >= epsilon, else 1 + tanh(phi * (difference - epsilon)).
  const auto below = g.relu(g.affine(difference, -1.0f, p.epsilon));
  return g.affine(g.tanh(g.affine(below, p.phi, 0.0f)), -1.0f, 1.0f);
}

Tensor posterize(GraphBuilder& g, const Tensor& x, int levels, float sharpness) {
  assert(levels >= 2);
  const auto steps = static_cast<std::int64_t>(levels - 1);
  const float slope = sharpness * static_cast<float>(steps);
  ConvWeights up{x.channels() * steps, 1, 1, 1, {}, {}};
  ConvWeights down{x.channels(), steps, 1, 1, {}, {}};
  for (std::int64_t c = 0; c < x.channels(); ++c) {
    for (std::int64_t k = 0; k < steps; ++k) {
      const float threshold = (static_cast<float>(k) + 0.5f) / static_cast<float>(steps);
      up.weights.push_back(slope);
      up.bias.push_back(-slope * threshold);
      down.weights.push_back(1.0f / static_cast<float>(steps));
    }
  }
  const auto stairs = g.sigmoid(g.conv(x, up, {.groups = x.channels()}));
  return g.conv(stairs, down, {.groups = x.channels()});
}

Tensor gradientMap(GraphBuilder& g, const Tensor& value, std::span<const GradientStop> stops) {
  assert(value.channels() == 1 && stops.size() >= 2);
  std::vector<float> knots;
  for (const auto& s : stops) knots.push_back(s.at);
  const auto h = hinges(g, value, knots);
  const auto n = static_cast<std::int64_t>(stops.size());
  ConvWeights w{3, n, 1, 1, {}, {}};
  for (std::size_t c = 0; c < 3; ++c) {
    std::vector<float> ys;
    for (const auto& s : stops) ys.push_back(s.color[c]);
    const auto coefficients = hingeCoefficients(knots, ys);
    w.weights.insert(w.weights.end(), coefficients.begin(), coefficients.end());
    w.bias.push_back(ys.front());
  }
  return g.conv(h, w);
}

Tensor curve(GraphBuilder& g, const Tensor& x, std::span<const std::array<float, 2>> points) {
  std::vector<float> xs, ys;
  for (const auto& p : points) {
    xs.push_back(p[0]);
    ys.push_back(p[1]);
  }
  const auto coefficients = hingeCoefficients(xs, ys);
  const auto h = hinges(g, x, xs);
  const auto n = static_cast<std::int64_t>(xs.size());
  ConvWeights w{x.channels(), n, 1, 1, {}, {}};
  for (std::int64_t c = 0; c < x.channels(); ++c) {
    w.weights.insert(w.weights.end(), coefficients.begin(), coefficients.end());
    w.bias.push_back(ys.front());
  }
  return g.conv(h, w, {.groups = x.channels()});
}

Tensor tiled(GraphBuilder& g, const Tensor& like, const Tile& tile, std::int64_t height,
             std::int64_t width) {
  assert(like.height() == height && like.width() == width);
  // A zero-weight strided 1×1 convolution turns any value into a grid of ones, one per tile.
  ConvWeights ones{1, like.channels(), 1, 1,
                   std::vector<float>(static_cast<std::size_t>(like.channels()), 0.0f), {1.0f}};
  const auto grid = g.conv(like, ones,
                           {.strideH = tile.height, .strideW = tile.width, .pads = {0, 0, 0, 0}});
  const auto covered = g.convTranspose(grid, {1, 1, tile.height, tile.width, tile.values, {}}, 1,
                                       tile.height);
  if (covered.height() == height && covered.width() == width) return covered;
  return g.crop(covered, 0, 0, height, width);
}

Tensor thresholdInk(GraphBuilder& g, const Tensor& tone, const Tensor& thresholds,
                    float sharpness) {
  return g.sigmoid(g.affine(g.sub(thresholds, tone), sharpness, 0.0f));
}

Tensor multiply(GraphBuilder& g, const Tensor& a, const Tensor& b) { return g.mul(a, b); }

Tensor screen(GraphBuilder& g, const Tensor& a, const Tensor& b) {
  return g.sub(g.add(a, b), g.mul(a, b));
}

Tensor mix(GraphBuilder& g, const Tensor& a, const Tensor& b, float t) {
  return g.add(g.affine(a, 1.0f - t, 0.0f), g.affine(b, t, 0.0f));
}

Tensor mixMasked(GraphBuilder& g, const Tensor& a, const Tensor& b, const Tensor& t) {
  const auto weight = t.channels() == a.channels() ? t : broadcastChannels(g, t, a.channels());
  return g.add(a, g.mul(g.sub(b, a), weight));
}

Tensor softKuwahara(GraphBuilder& g, const Tensor& rgb, int radius, float sharpness) {
  const auto c = rgb.channels();
  const auto n = static_cast<std::int64_t>(radius + 1);
  const auto span = 2 * static_cast<std::int64_t>(radius) + 1;
  // Half-window box means: first left/right halves along rows, then top/bottom along columns,
  // giving four quadrant means per channel (order: per channel, quadrants TL, TR, BL, BR).
  ConvWeights rows{2 * c, 1, 1, span, {}, {}};
  for (std::int64_t i = 0; i < c; ++i) {
    for (int side = 0; side < 2; ++side) {
      for (std::int64_t t = 0; t < span; ++t) {
        const bool inside = side == 0 ? t <= radius : t >= radius;
        rows.weights.push_back(inside ? 1.0f / static_cast<float>(n) : 0.0f);
      }
    }
  }
  ConvWeights cols{4 * c, 1, span, 1, {}, {}};
  for (std::int64_t i = 0; i < 2 * c; ++i) {
    for (int side = 0; side < 2; ++side) {
      for (std::int64_t t = 0; t < span; ++t) {
        const bool inside = side == 0 ? t <= radius : t >= radius;
        cols.weights.push_back(inside ? 1.0f / static_cast<float>(n) : 0.0f);
      }
    }
  }
  auto quadrantMeans = [&](const Tensor& x) {
    return g.conv(g.conv(x, rows, {.groups = c}), cols, {.groups = 2 * c});
  };
  const auto means = quadrantMeans(rgb);
  const auto meanSquares = quadrantMeans(g.mul(rgb, rgb));
  const auto variances = g.sub(meanSquares, g.mul(means, means));
  // Channel index of quadrant q of colour i is i * 4 + q (rows split first, then columns).
  ConvWeights vote{4, 4 * c, 1, 1, std::vector<float>(static_cast<std::size_t>(16 * c), 0.0f), {}};
  ConvWeights spread{4 * c, 4, 1, 1, std::vector<float>(static_cast<std::size_t>(16 * c), 0.0f),
                     {}};
  ConvWeights gather{c, 4 * c, 1, 1, std::vector<float>(static_cast<std::size_t>(4 * c * c), 0.0f),
                     {}};
  for (std::int64_t i = 0; i < c; ++i) {
    for (std::int64_t q = 0; q < 4; ++q) {
      const auto channel = i * 4 + q;
      vote.weights[static_cast<std::size_t>(q * 4 * c + channel)] = -sharpness;
      spread.weights[static_cast<std::size_t>(channel * 4 + q)] = 1.0f;
      gather.weights[static_cast<std::size_t>(i * 4 * c + channel)] = 1.0f;
    }
  }
  const auto weights = g.softmaxChannels(g.conv(variances, vote));
  return g.conv(g.mul(means, g.conv(weights, spread)), gather);
}

Tensor strokeDirectionWeights(GraphBuilder& g, const Tensor& gray, int directions, float sigma,
                              float sharpness) {
  const auto d = sobel(g, gray);
  const std::array<float, 6> left{1, 0, 0, 1, 1, 0};
  const std::array<float, 6> right{1, 0, 0, 1, 0, 1};
  // Structure tensor (Jxx, Jyy, Jxy), smoothed.
  const auto tensor = gaussianBlur(g, g.mul(mixChannels(g, d, left, {}), mixChannels(g, d, right, {})),
                                   sigma);
  const auto k = static_cast<std::int64_t>(directions);
  std::vector<float> alignment, trace, epsilon(static_cast<std::size_t>(k), kTiny * kTiny);
  for (std::int64_t i = 0; i < k; ++i) {
    const float phi = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(k);
    // Gradient energy across the stroke minus energy along it, i.e. (Jyy - Jxx) cos 2φ - 2 Jxy
    // sin 2φ: large where the stroke at angle φ follows an edge.
    alignment.insert(alignment.end(),
                     {-std::cos(2 * phi), std::cos(2 * phi), -2 * std::sin(2 * phi)});
    trace.insert(trace.end(), {1.0f, 1.0f, 0.0f});
  }
  const auto normalized = g.div(mixChannels(g, tensor, alignment, {}),
                                mixChannels(g, tensor, trace, epsilon));
  return g.softmaxChannels(g.affine(normalized, sharpness, 0.0f));
}

Tensor weightedSum(GraphBuilder& g, const Tensor& weights, const Tensor& textures) {
  std::vector<float> ones(static_cast<std::size_t>(weights.channels()), 1.0f);
  return mixChannels(g, g.mul(weights, textures), ones, {});
}

}  // namespace drawlume::modelkit::blocks
