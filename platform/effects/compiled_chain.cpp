#include "platform/effects/compiled_chain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include <opencv2/core/utility.hpp>

#include "platform/effects/working_space.h"

namespace drawlume {

namespace {

using Input = StageShape::Input;
using Planes = std::array<std::array<double, 256>, 3>;  // red, green, blue

// Light in the mix tables is fixed point with 16 fraction bits; a sum of three weighted channels
// sits in a 21-bit field, and a quarter of its value indexes the output tables (14 bits of light,
// fine enough that deep shadows, where encoding is steepest, stay within a fraction of a level).
constexpr double kFixedOne = 65536.0;
constexpr int kFieldBits = 21;
constexpr std::int64_t kFieldLimit = std::int64_t{1} << kFieldBits;
constexpr std::uint64_t kFieldMask = kFieldLimit - 1;
constexpr int kIndexShift = 2;
// Curves after a mix are evaluated exactly at this many points per unit of perceptual value and
// read back with linear interpolation between encoded results. Perceptual steps are fine where
// the eye and the encoding are most sensitive, in the shadows, where steps of light are coarse.
constexpr int kCurveStepsPerUnit = 1024;
// Cube blends are in fixed point: colour values in 4080ths (16 steps per 8-bit level, 12 bits),
// fractions in 9 bits, so a weighted value still fits a 21-bit field.
constexpr double kCubeScale = 255.0 * 16.0;
constexpr std::uint64_t kCubeValueMax = 4095;
constexpr int kFractionBits = 9;
constexpr std::uint64_t kFractionOne = 1 << kFractionBits;
constexpr std::uint64_t kEveryField = 1 | std::uint64_t{1} << kFieldBits | std::uint64_t{1} << (2 * kFieldBits);
constexpr std::uint64_t kCubeRounding = (kFractionOne / 2) * kEveryField;
constexpr std::uint64_t kCubeValueMask = kCubeValueMax * kEveryField;
// A weighted blend shifted this far is the 8-bit value, once half a level is added.
constexpr int kCubeByteShift = kFractionBits + 4;
constexpr std::uint64_t kCubeByteRounding = (std::uint64_t{1} << (kCubeByteShift - 1)) * kEveryField;
// Larger cubes would need a table beyond 16 MB; they take the float path.
constexpr int kLargestCompiledCube = 33;

// The blend of two packed cube colours, `fraction` 512ths of the way from `a` to `b`, rounded back
// to 12-bit fields.
std::uint64_t blendPacked(std::uint64_t a, std::uint64_t b, std::uint64_t fraction) {
  return ((a * (kFractionOne - fraction) + b * fraction + kCubeRounding) >> kFractionBits) &
         kCubeValueMask;
}

// A weighted channel beyond this size is no colour value; such chains take the float path.
constexpr double kLargestWeightedLight = 8.0;

// Clamped to 0 … 1, NaN to 0.
double unit(double value) { return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0; }

std::uint32_t encodeExact(double linear) {
  return static_cast<std::uint32_t>(std::lround(encodeSrgb(unit(linear)) * 255.0));
}

// The sRGB transfer functions continued past 0 as odd functions, for sums a mix takes below 0.
double encodeSigned(double light) { return std::copysign(encodeSrgb(std::abs(light)), light); }
double decodeSigned(double encoded) {
  return std::copysign(decodeSrgb(std::abs(encoded)), encoded);
}

// The stages that run after the mix, as one function of light per output channel.
struct AfterCurves {
  std::vector<const StageShape*> shapes;

  double operator()(int channel, double light) const {
    for (const StageShape* shape : shapes) light = shape->curve(channel, light);
    return light;
  }
  bool sameForEveryChannel() const {
    return std::all_of(shapes.begin(), shapes.end(),
                       [](const StageShape* shape) { return shape->sameCurve; });
  }
};

// The encoded byte for each quarter-step of a sum that runs from `base` over `width` (both in
// fixed point). Without curves after the mix the encoding is read from the fine table; with them,
// the curves and the encoding are sampled exactly at even perceptual steps and interpolated.
std::vector<std::uint8_t> outputTable(const AfterCurves& after, int channel, std::int64_t base,
                                      std::int64_t width) {
  const std::size_t entries = static_cast<std::size_t>(width >> kIndexShift) + 1;
  std::vector<std::uint8_t> table(entries);
  const double low = static_cast<double>(base) / kFixedOne;
  const double high = static_cast<double>(base + width) / kFixedOne;
  // The light an entry stands for: the middle of the four sums that share it.
  const auto lightAt = [base](std::size_t entry) {
    return (static_cast<double>(base) + static_cast<double>(entry << kIndexShift) + 1.5) /
           kFixedOne;
  };
  if (after.shapes.empty()) {
    for (std::size_t j = 0; j < entries; ++j) table[j] = fineEncodedByte(lightAt(j));
    return table;
  }
  const double from = encodeSigned(low);
  const double to = encodeSigned(high);
  const int steps = std::max(1, static_cast<int>(std::ceil((to - from) * kCurveStepsPerUnit)));
  const double step = (to - from) / steps;
  // The light at each sample point and the encoded result there.
  std::vector<double> light(static_cast<std::size_t>(steps) + 1);
  std::vector<double> encoded(light.size());
  for (int i = 0; i <= steps; ++i) {
    light[i] = i == steps ? high : decodeSigned(from + step * i);
    encoded[i] = encodeSrgb(unit(after(channel, light[i])));
  }
  // Entries and sample points both rise with light: one walk over both.
  int k = 0;
  for (std::size_t j = 0; j < entries; ++j) {
    const double t = lightAt(j);
    while (k < steps - 1 && light[k + 1] < t) ++k;
    const double span = light[k + 1] - light[k];
    const double f = span > 0 ? std::clamp((t - light[k]) / span, 0.0, 1.0) : 0.0;
    table[j] = static_cast<std::uint8_t>(
        std::lround(std::clamp(encoded[k] + f * (encoded[k + 1] - encoded[k]), 0.0, 1.0) * 255.0));
  }
  return table;
}

struct CubeTables {
  cv::Mat blended;
  std::vector<std::uint32_t> blueSteps;
  std::size_t size = 0;
  std::array<std::vector<std::uint8_t>, 3> output;
};

// The cube's tables (see CompiledChain); none when the cube cannot be held in fixed point.
std::optional<CubeTables> cubeTables(const StageShape& shape, const Planes& before,
                                     const AfterCurves& after) {
  CubeTables tables;
  const int n = shape.cubeSize;
  if (!shape.cube || n < 2 || n > kLargestCompiledCube) return std::nullopt;
  const std::vector<float>& lattice = *shape.cube;
  if (lattice.size() != 3 * static_cast<std::size_t>(n) * n * n) return std::nullopt;
  // Fixed point cannot hold a colour outside 0 … 1, which blends before it is clamped.
  if (!std::all_of(lattice.begin(), lattice.end(), [](float v) { return v >= 0.0f && v <= 1.0f; })) {
    return std::nullopt;
  }
  // Where each input byte falls along each axis: the lattice step below it and the fraction on.
  std::array<std::array<int, 256>, 3> step{};
  std::array<std::array<double, 256>, 3> fraction{};
  for (int c = 0; c < 3; ++c) {
    for (int v = 0; v < 256; ++v) {
      const double x = unit(encodeSrgb(unit(before[c][v]))) * (n - 1);
      step[c][v] = std::min(static_cast<int>(x), n - 2);
      fraction[c][v] = x - step[c][v];
    }
  }
  const auto fixedFraction = [](double f) {
    return static_cast<std::uint64_t>(std::lround(f * static_cast<double>(kFractionOne)));
  };
  // Blended along red, for every red byte and lattice point in green and blue: [red][blue][green].
  const auto un = static_cast<std::size_t>(n);
  std::vector<std::uint64_t> alongRed(256 * un * un);
  for (int r = 0; r < 256; ++r) {
    const int i = step[0][r];
    const double f = fraction[0][r];
    for (std::size_t k = 0; k < un; ++k) {
      for (std::size_t j = 0; j < un; ++j) {
        const std::size_t point = 3 * ((k * un + j) * un + static_cast<std::size_t>(i));
        std::uint64_t packed = 0;
        for (int c = 0; c < 3; ++c) {
          const double low = lattice[point + c];
          const double value = low + f * (lattice[point + 3 + c] - low);
          packed |= static_cast<std::uint64_t>(std::lround(value * kCubeScale))
                    << (kFieldBits * c);
        }
        alongRed[(static_cast<std::size_t>(r) * un + k) * un + j] = packed;
      }
    }
  }
  // Then along green, for every green byte: [red][green][blue step].
  std::array<std::uint64_t, 256> greenFraction{};
  for (int g = 0; g < 256; ++g) greenFraction[g] = fixedFraction(fraction[1][g]);
  // Eight bytes an entry; every entry is written below.
  tables.blended.create(256 * 256, n, CV_32SC2);
  auto* const table = reinterpret_cast<std::uint64_t*>(tables.blended.data);
  cv::parallel_for_(cv::Range(0, 256), [&](const cv::Range& reds) {
    for (auto r = static_cast<std::size_t>(reds.start); r < static_cast<std::size_t>(reds.end); ++r) {
      const std::uint64_t* plane = alongRed.data() + r * un * un;
      std::uint64_t* out = table + r * 256 * un;
      for (int g = 0; g < 256; ++g) {
        const auto j = static_cast<std::size_t>(step[1][g]);
        const std::uint64_t f = greenFraction[g];
        for (std::size_t k = 0; k < un; ++k) {
          *out++ = blendPacked(plane[k * un + j], plane[k * un + j + 1], f);
        }
      }
    }
  });
  tables.blueSteps.resize(256);
  for (int b = 0; b < 256; ++b) {
    tables.blueSteps[b] = static_cast<std::uint32_t>(step[2][b]) << 10 |
                   static_cast<std::uint32_t>(fixedFraction(fraction[2][b]));
  }
  tables.size = un;
  if (after.shapes.empty()) return tables;  // the blend gives the 8-bit values directly
  for (int c = 0; c < 3; ++c) {
    tables.output[c].resize(kCubeValueMax + 1);
    for (std::size_t q = 0; q <= kCubeValueMax; ++q) {
      const double value = std::min(1.0, static_cast<double>(q) / kCubeScale);
      tables.output[c][q] = static_cast<std::uint8_t>(encodeExact(after(c, decodeSrgb(value))));
    }
  }
  return tables;
}

}  // namespace

std::optional<CompiledChain> CompiledChain::compile(const std::vector<ColorStage>& stages) {
  // Light per input byte, after every channel-by-channel stage before the mix.
  Planes before{};
  for (int v = 0; v < 256; ++v) before[0][v] = decodeSrgb(v / 255.0);
  before[1] = before[0];
  before[2] = before[0];
  bool plainDecode = true;
  std::optional<Input> mixing;
  const StageShape* mixShape = nullptr;
  std::array<std::array<double, 3>, 3> mix{};
  AfterCurves after;
  bool opaque = false;
  for (const ColorStage& stage : stages) {
    if (!stage.shape) return std::nullopt;
    const StageShape& shape = *stage.shape;
    opaque = opaque || stage.makesOpaque;
    if (shape.input == Input::PerChannel) {
      if (!shape.curve) continue;
      if (mixing) {
        after.shapes.push_back(&shape);
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        for (double& light : before[c]) light = shape.curve(c, light);
      }
      plainDecode = false;
      continue;
    }
    if (mixing) return std::nullopt;
    // The smallest or largest channel is taken on the stored bytes, which decoding keeps in order.
    if ((shape.input == Input::Minimum || shape.input == Input::Maximum) && !plainDecode) {
      return std::nullopt;
    }
    mixing = shape.input;
    mixShape = &shape;
    mix = shape.mix;
    if (shape.curve) after.shapes.push_back(&shape);
  }

  CompiledChain chain;
  if (opaque) {
    chain.alphaKeep_ = 0;
    chain.alphaSet_ = 0xFF000000u;
  }
  if (!mixing) {
    chain.form_ = Form::PerChannel;
    chain.byteTables_.resize(3 * 256);
    for (int v = 0; v < 256; ++v) {
      chain.byteTables_[v] = encodeExact(before[2][v]);
      chain.byteTables_[256 + v] = encodeExact(before[1][v]) << 8;
      chain.byteTables_[512 + v] = encodeExact(before[0][v]) << 16;
    }
    return chain;
  }
  if (*mixing == Input::Cube) {
    std::optional<CubeTables> tables = cubeTables(*mixShape, before, after);
    if (!tables) return std::nullopt;
    chain.form_ = after.shapes.empty() ? Form::CubeDirect : Form::Cube;
    chain.cubeTable_ = std::move(tables->blended);
    chain.cubeBlue_ = std::move(tables->blueSteps);
    chain.cubeSize_ = tables->size;
    for (int c = 0; c < 3; ++c) chain.outputTables_[c] = std::move(tables->output[c]);
    return chain;
  }
  if (*mixing != Input::Mix) {
    chain.form_ = *mixing == Input::Minimum ? Form::Minimum : Form::Maximum;
    chain.byteTables_.resize(256);
    for (int v = 0; v < 256; ++v) {
      chain.byteTables_[v] = encodeExact(after(2, before[2][v])) |
                             encodeExact(after(1, before[1][v])) << 8 |
                             encodeExact(after(0, before[0][v])) << 16;
    }
    return chain;
  }

  // weighted[c][k][v]: input channel k at byte v, weighted for output channel c, in fixed point,
  // less its smallest value so every field stays positive.
  std::array<std::array<std::array<std::int64_t, 256>, 3>, 3> weighted{};
  std::array<std::int64_t, 3> base{};
  std::array<std::int64_t, 3> width{};
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 3; ++k) {
      for (int v = 0; v < 256; ++v) {
        const double light = mix[c][k] * before[k][v];
        if (!(std::abs(light) <= kLargestWeightedLight)) return std::nullopt;
        weighted[c][k][v] = std::llround(light * kFixedOne);
      }
      const auto [low, high] = std::minmax_element(weighted[c][k].begin(), weighted[c][k].end());
      const std::int64_t floor = *low;
      base[c] += floor;
      width[c] += *high - floor;
      for (std::int64_t& value : weighted[c][k]) value -= floor;
    }
    if (width[c] >= kFieldLimit) return std::nullopt;
  }

  const bool grey = mix[0] == mix[1] && mix[1] == mix[2];
  if (grey) {
    chain.form_ = Form::GreyMix;
    chain.greyTables_.resize(3 * 256);
    for (int v = 0; v < 256; ++v) {
      chain.greyTables_[v] = static_cast<std::uint32_t>(weighted[0][2][v]);
      chain.greyTables_[256 + v] = static_cast<std::uint32_t>(weighted[0][1][v]);
      chain.greyTables_[512 + v] = static_cast<std::uint32_t>(weighted[0][0][v]);
    }
    chain.outputTables_[0] = outputTable(after, 0, base[0], width[0]);
    if (after.sameForEveryChannel()) {
      chain.form_ = Form::Grey;
    } else {
      chain.outputTables_[1] = outputTable(after, 1, base[0], width[0]);
      chain.outputTables_[2] = outputTable(after, 2, base[0], width[0]);
    }
    return chain;
  }

  chain.form_ = Form::Mix;
  chain.mixTables_.resize(3 * 256);
  for (int v = 0; v < 256; ++v) {
    for (int k = 0; k < 3; ++k) {
      std::uint64_t packed = 0;
      for (int c = 0; c < 3; ++c) {
        packed |= static_cast<std::uint64_t>(weighted[c][k][v]) << (kFieldBits * c);
      }
      // Stored bytes are blue, green, red: input channel k reads byte 2 - k.
      chain.mixTables_[static_cast<std::size_t>(256 * (2 - k) + v)] = packed;
    }
  }
  for (int c = 0; c < 3; ++c) chain.outputTables_[c] = outputTable(after, c, base[c], width[c]);
  return chain;
}

void CompiledChain::runRow(const std::uint8_t* in, std::uint8_t* out, int count) const {
  static_assert(std::endian::native == std::endian::little);
  // Whole pixels as 32-bit words: bytes blue, green, red, alpha.
  const auto load = [in](int i) {
    std::uint32_t pixel;
    std::memcpy(&pixel, in + 4 * i, sizeof pixel);
    return pixel;
  };
  const auto store = [out](int i, std::uint32_t pixel) {
    std::memcpy(out + 4 * i, &pixel, sizeof pixel);
  };
  const std::uint32_t keep = alphaKeep_;
  const std::uint32_t set = alphaSet_;
  switch (form_) {
    case Form::PerChannel: {
      const std::uint32_t* __restrict t = byteTables_.data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        store(i, t[p & 255] | t[256 + ((p >> 8) & 255)] | t[512 + ((p >> 16) & 255)] |
                     (p & keep) | set);
      }
      return;
    }
    case Form::Minimum: {
      const std::uint32_t* __restrict t = byteTables_.data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t m = std::min({p & 255, (p >> 8) & 255, (p >> 16) & 255});
        store(i, t[m] | (p & keep) | set);
      }
      return;
    }
    case Form::Maximum: {
      const std::uint32_t* __restrict t = byteTables_.data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t m = std::max({p & 255, (p >> 8) & 255, (p >> 16) & 255});
        store(i, t[m] | (p & keep) | set);
      }
      return;
    }
    case Form::Grey: {
      const std::uint32_t* __restrict t = greyTables_.data();
      const std::uint8_t* __restrict grey = outputTables_[0].data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t sum = t[p & 255] + t[256 + ((p >> 8) & 255)] + t[512 + ((p >> 16) & 255)];
        store(i, grey[sum >> kIndexShift] * 0x010101u | (p & keep) | set);
      }
      return;
    }
    case Form::GreyMix: {
      const std::uint32_t* __restrict t = greyTables_.data();
      const std::uint8_t* __restrict red = outputTables_[0].data();
      const std::uint8_t* __restrict green = outputTables_[1].data();
      const std::uint8_t* __restrict blue = outputTables_[2].data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t sum = t[p & 255] + t[256 + ((p >> 8) & 255)] + t[512 + ((p >> 16) & 255)];
        const std::uint32_t j = sum >> kIndexShift;
        store(i, blue[j] | std::uint32_t{green[j]} << 8 | std::uint32_t{red[j]} << 16 | (p & keep) |
                     set);
      }
      return;
    }
    case Form::CubeDirect: {
      const auto* __restrict t = reinterpret_cast<const std::uint64_t*>(cubeTable_.data);
      const std::uint32_t* __restrict blueSteps = cubeBlue_.data();
      const std::size_t n = cubeSize_;
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t e = blueSteps[p & 255];
        const std::size_t k = ((p >> 8) & 0xFFFF) * n + (e >> 10);
        const std::uint64_t f = e & 1023;
        const std::uint64_t s = t[k] * (kFractionOne - f) + t[k + 1] * f + kCubeByteRounding;
        const auto r = static_cast<std::uint32_t>(s >> kCubeByteShift) & 255;
        const auto g = static_cast<std::uint32_t>(s >> (kFieldBits + kCubeByteShift)) & 255;
        const auto b = static_cast<std::uint32_t>(s >> (2 * kFieldBits + kCubeByteShift)) & 255;
        store(i, b | g << 8 | r << 16 | (p & keep) | set);
      }
      return;
    }
    case Form::Cube: {
      const auto* __restrict t = reinterpret_cast<const std::uint64_t*>(cubeTable_.data);
      const std::uint32_t* __restrict blueSteps = cubeBlue_.data();
      const std::size_t n = cubeSize_;
      const std::uint8_t* __restrict red = outputTables_[0].data();
      const std::uint8_t* __restrict green = outputTables_[1].data();
      const std::uint8_t* __restrict blue = outputTables_[2].data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint32_t e = blueSteps[p & 255];
        // Bytes 1 and 2 are green and red: together the index red × 256 + green.
        const std::size_t k = ((p >> 8) & 0xFFFF) * n + (e >> 10);
        const std::uint64_t f = e & 1023;
        const std::uint64_t s = t[k] * (kFractionOne - f) + t[k + 1] * f + kCubeRounding;
        const std::uint32_t r = red[(s >> kFractionBits) & kCubeValueMax];
        const std::uint32_t g = green[(s >> (kFieldBits + kFractionBits)) & kCubeValueMax];
        const std::uint32_t b = blue[(s >> (2 * kFieldBits + kFractionBits)) & kCubeValueMax];
        store(i, b | g << 8 | r << 16 | (p & keep) | set);
      }
      return;
    }
    case Form::Mix: {
      const std::uint64_t* __restrict t = mixTables_.data();
      const std::uint8_t* __restrict red = outputTables_[0].data();
      const std::uint8_t* __restrict green = outputTables_[1].data();
      const std::uint8_t* __restrict blue = outputTables_[2].data();
      for (int i = 0; i < count; ++i) {
        const std::uint32_t p = load(i);
        const std::uint64_t sum = t[p & 255] + t[256 + ((p >> 8) & 255)] + t[512 + ((p >> 16) & 255)];
        const std::uint32_t r = red[(sum & kFieldMask) >> kIndexShift];
        const std::uint32_t g = green[((sum >> kFieldBits) & kFieldMask) >> kIndexShift];
        const std::uint32_t b = blue[sum >> (2 * kFieldBits + kIndexShift)];
        store(i, b | g << 8 | r << 16 | (p & keep) | set);
      }
      return;
    }
  }
}

}  // namespace drawlume
