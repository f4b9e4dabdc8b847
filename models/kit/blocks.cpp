#include "models/kit/blocks.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

namespace drawlume::modelkit::blocks {
namespace {

constexpr float kTiny = 1e-4f;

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

Tensor offsetChannels(GraphBuilder& g, const Tensor& x, float scale, std::span<const float> offsets) {
  const std::vector<float> gains(static_cast<std::size_t>(x.channels()), scale);
  return g.affine(x, gains, offsets);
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

Tensor localMax(GraphBuilder& g, const Tensor& x, std::int64_t radius) {
  const auto r = std::lround(static_cast<float>(radius) * g.pixelScale());
  return g.maxPool(x, 2 * r + 1, 1, r);
}

Tensor localMin(GraphBuilder& g, const Tensor& x, std::int64_t radius) {
  return g.affine(localMax(g, g.affine(x, -1.0f, 0.0f), radius), -1.0f, 0.0f);
}

Tensor binomial3(GraphBuilder& g, const Tensor& x, Border border) {
  // OpenCV runs 3 × 3 depthwise convolutions on a fast path, but only for two or more channels.
  if (x.channels() == 1) {
    const std::array<Tensor, 2> pair{x, x};
    return g.sliceChannels(binomial3(g, g.concat(pair), border), 0, 1);
  }
  constexpr std::array<float, 9> kBinomial{1, 2, 1, 2, 4, 2, 1, 2, 1};
  ConvWeights w{x.channels(), 1, 3, 3, {}, {}};
  for (std::int64_t c = 0; c < x.channels(); ++c) {
    for (auto v : kBinomial) w.weights.push_back(v / 16.0f);
  }
  if (border == Border::Mirror) {
    return g.conv(g.reflectPad(x, 1), w, {.groups = x.channels(), .pads = {0, 0, 0, 0}});
  }
  return g.conv(x, w, {.groups = x.channels()});
}

Tensor gaussianBlur(GraphBuilder& g, const Tensor& x, float sigma) {
  if (x.channels() == 1) {
    const std::array<Tensor, 2> pair{x, x};
    return g.sliceChannels(gaussianBlur(g, g.concat(pair), sigma), 0, 1);
  }
  // Variances in full-size pixels²: a binomial pass at pyramid level l adds 0.5 · 4^l; going down
  // a level (2 × 2 average) and back up (nearest doubling, then a binomial pass) adds 4^l. Of
  // the level counts the size allows, take the one whose closest pass count lands nearest the
  // wanted variance, with at most eight passes.
  constexpr int kMaxPasses = 8;
  const float scaled = sigma * g.pixelScale();
  const float variance = scaled * scaled;
  int levels = 0, passes = 0;
  float bestError = std::numeric_limits<float>::max();
  for (int l = 0; l <= 8; ++l) {
    const auto factor = std::int64_t{1} << l;
    if (x.height() % factor != 0 || x.width() % factor != 0) break;
    const float scale = std::pow(4.0f, static_cast<float>(l));
    const float fixed = (scale - 1.0f) / 3.0f;
    if (fixed > variance * 1.3f) break;
    const int n = std::clamp(static_cast<int>(std::lround((variance - fixed) / (0.5f * scale))), 0,
                             kMaxPasses);
    const float error = std::abs(fixed + 0.5f * scale * static_cast<float>(n) - variance);
    if (error < bestError - 1e-6f) {
      bestError = error;
      levels = l;
      passes = n;
    }
  }
  Tensor y = x;
  for (int l = 0; l < levels; ++l) y = halfSize(g, y);
  const auto coarse = levels > 0 ? Border::Mirror : Border::Zero;
  for (int p = 0; p < passes; ++p) y = binomial3(g, y, coarse);
  for (int l = levels - 1; l >= 0; --l) y = doubleSize(g, y, l > 0 ? Border::Mirror : Border::Zero);
  return y;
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

Tensor rampStep(GraphBuilder& g, const Tensor& x, float threshold, float width) {
  return clamp01(g, g.affine(x, 1.0f / width, 0.5f - threshold / width));
}

Tensor drawingTone(GraphBuilder& g, const Tensor& gray, float mean, float sigma, float lighting,
                   float detail) {
  assert(gray.channels() == 1);
  Tensor overall, local;
  if (const auto& surround = g.surround()) {
    assert(sigma == kWideSigma && surround->height() == gray.height());
    local = g.sliceChannels(*surround, 0, 1);
    overall = g.sliceChannels(*surround, 1, 2);
  } else {
    assert(gray.height() == gray.width());
    overall = g.upsampleNearest(g.globalAveragePool(gray), gray.height());
    local = gaussianBlur(g, gray, sigma);
  }
  // mean + lighting (local - overall) + detail (gray - local)
  return g.add(g.affine(g.sub(local, overall), lighting, mean),
               g.affine(g.sub(gray, local), detail, 0.0f));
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
  // 1 where difference >= epsilon, falling linearly to 0 at epsilon - 1 / phi. A linear ramp
  // looks the same as the usual tanh at these steepnesses and costs far less.
  return g.relu(g.affine(g.relu(g.affine(difference, -1.0f, p.epsilon)), -p.phi, 1.0f));
}

Tensor posterize(GraphBuilder& g, const Tensor& x, int levels, float sharpness) {
  assert(levels >= 2);
  // Each step is a ramp clamp(s (x - t) + 0.5, 0, 1) written as relu(a) - relu(a - 1).
  const auto steps = static_cast<std::int64_t>(levels - 1);
  const float slope = sharpness * static_cast<float>(steps);
  ConvWeights up{x.channels() * steps * 2, 1, 1, 1, {}, {}};
  ConvWeights down{x.channels(), steps * 2, 1, 1, {}, {}};
  for (std::int64_t c = 0; c < x.channels(); ++c) {
    for (std::int64_t k = 0; k < steps; ++k) {
      const float threshold = (static_cast<float>(k) + 0.5f) / static_cast<float>(steps);
      for (float offset : {0.0f, -1.0f}) {
        up.weights.push_back(slope);
        up.bias.push_back(0.5f - slope * threshold + offset);
        down.weights.push_back((offset == 0.0f ? 1.0f : -1.0f) / static_cast<float>(steps));
      }
    }
  }
  const auto ramps = g.relu(g.conv(x, up, {.groups = x.channels()}));
  return g.conv(ramps, down, {.groups = x.channels()});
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

Tensor tiled(GraphBuilder& g, const Tensor& like, std::span<const Tile> tiles) {
  assert(!tiles.empty());
  const auto th = tiles.front().height, tw = tiles.front().width;
  // The tiles are kept as whole numbers k for k / 127, in bytes, and the grid carries the 1 / 127.
  constexpr float kSteps = 127.0f;
  // A zero-weight strided 1×1 convolution turns any value into a grid of 1 / 127, one per tile; a
  // transposed convolution with the tiles as kernels and their size as stride lays them out.
  ConvWeights grid{1, like.channels(), 1, 1,
                   std::vector<float>(static_cast<std::size_t>(like.channels()), 0.0f),
                   {1.0f / kSteps}};
  const auto cells = g.conv(like, grid, {.strideH = th, .strideW = tw, .pads = {0, 0, 0, 0}});
  std::vector<std::int8_t> steps;
  steps.reserve(tiles.size() * static_cast<std::size_t>(th * tw));
  for (const auto& tile : tiles) {
    assert(tile.height == th && tile.width == tw);
    for (const float v : tile.values) {
      steps.push_back(static_cast<std::int8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * kSteps)));
    }
  }
  const auto layout = g.byteConstant({1, static_cast<std::int64_t>(tiles.size()), th, tw}, steps);
  const auto covered = g.convTranspose(cells, layout, 1, th);
  if (covered.height() == like.height() && covered.width() == like.width()) return covered;
  return g.crop(covered, 0, 0, like.height(), like.width());
}

Tensor halfSize(GraphBuilder& g, const Tensor& x) { return g.averagePool(x, 2, 2, 0); }

Tensor doubleSize(GraphBuilder& g, const Tensor& x, Border border) {
  return binomial3(g, g.upsampleNearest(x, 2), border);
}

Tensor thresholdInk(GraphBuilder& g, const Tensor& tone, const Tensor& thresholds,
                    float sharpness) {
  return rampStep(g, g.sub(thresholds, tone), 0.0f, 1.0f / sharpness);
}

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
  const auto r = static_cast<std::int64_t>(radius);
  // A box mean over (r + 1)² pixels, padded by r: the pooled pixel (y + dy, x + dx) with dy, dx
  // in {0, r} is the mean of one of the four quadrant windows that share the corner (y, x).
  auto quadrants = [&](const Tensor& x) {
    const auto pooled = g.averagePool(x, r + 1, 1, r);
    std::vector<Tensor> parts;
    for (std::int64_t dy : {std::int64_t{0}, r}) {
      for (std::int64_t dx : {std::int64_t{0}, r}) {
        parts.push_back(g.crop(pooled, dy, dx, x.height(), x.width()));
      }
    }
    return g.concat(parts);
  };
  // Quadrant q of colour i is channel q * c + i; the vote uses the luminance variance.
  const auto gray = luminance(g, rgb);
  const auto means = quadrants(rgb);
  const auto grayMeans = quadrants(gray);
  const auto variances = g.sub(quadrants(g.mul(gray, gray)), g.mul(grayMeans, grayMeans));
  const auto weights = g.softmaxChannels(g.affine(variances, -sharpness, 0.0f));
  ConvWeights spread{4 * c, 4, 1, 1, std::vector<float>(static_cast<std::size_t>(16 * c), 0.0f),
                     {}};
  ConvWeights gather{c, 4 * c, 1, 1, std::vector<float>(static_cast<std::size_t>(4 * c * c), 0.0f),
                     {}};
  for (std::int64_t q = 0; q < 4; ++q) {
    for (std::int64_t i = 0; i < c; ++i) {
      spread.weights[static_cast<std::size_t>((q * c + i) * 4 + q)] = 1.0f;
      gather.weights[static_cast<std::size_t>(i * 4 * c + q * c + i)] = 1.0f;
    }
  }
  return g.conv(g.mul(means, g.conv(weights, spread)), gather);
}

Tensor flattenedColours(GraphBuilder& g, const Tensor& rgb, int radius, float sharpness) {
  // Halvings and radius such that the windows span about (radius + 1) * 2 * scale input pixels.
  const float scale = g.pixelScale();
  const int halvings = 1 + static_cast<int>(std::floor(std::log2(scale) / 2.0f + 1e-4f));
  const float cell = static_cast<float>(1 << halvings);
  const float span = static_cast<float>(radius + 1) * 2.0f * scale / cell;
  const int reduced = std::max(radius, static_cast<int>(std::lround(span)) - 1);
  Tensor y = rgb;
  for (int h = 0; h < halvings; ++h) y = halfSize(g, y);
  y = softKuwahara(g, y, reduced, sharpness);
  for (int h = 0; h < halvings; ++h) y = doubleSize(g, y);
  return y;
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
