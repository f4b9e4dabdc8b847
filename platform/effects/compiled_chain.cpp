#include "platform/effects/compiled_chain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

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
// Curves after a mix are evaluated exactly at this many points per unit of light and read back
// with linear interpolation, as ToneCurve does.
constexpr int kCurveStepsPerUnit = 1024;
// A weighted channel beyond this size is no colour value; such chains take the float path.
constexpr double kLargestWeightedLight = 8.0;

// Clamped to 0 … 1, NaN to 0.
double unit(double value) { return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0; }

std::uint32_t encodeExact(double linear) {
  return static_cast<std::uint32_t>(std::lround(encodeSrgb(unit(linear)) * 255.0));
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
// fixed point): the curves after the mix are sampled exactly and interpolated, the encoding is
// read from the fine table.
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
  const int steps = std::max(1, static_cast<int>(std::ceil((high - low) * kCurveStepsPerUnit)));
  const double step = (high - low) / steps;
  std::vector<double> samples(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) samples[i] = after(channel, low + step * i);
  for (std::size_t j = 0; j < entries; ++j) {
    const double t = step > 0 ? std::clamp((lightAt(j) - low) / step, 0.0, double(steps)) : 0.0;
    const int k = std::min(static_cast<int>(t), steps - 1);
    const double f = t - k;
    table[j] = fineEncodedByte(samples[k] + f * (samples[k + 1] - samples[k]));
  }
  return table;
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
    if (shape.input != Input::Mix && !plainDecode) return std::nullopt;
    mixing = shape.input;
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
