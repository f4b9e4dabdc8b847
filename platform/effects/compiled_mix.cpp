#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/effects/compiled_chain_tables.h"
#include "platform/effects/working_space.h"

namespace drawlume::chain_tables {

namespace {

// A weighted channel beyond this size is no colour value; such chains take the float path.
constexpr double kLargestWeightedLight = 8.0;

// The sRGB transfer functions continued past 0 as odd functions, for sums a mix takes below 0.
double encodeSigned(double light) { return std::copysign(encodeSrgb(std::abs(light)), light); }
double decodeSigned(double encoded) {
  return std::copysign(decodeSrgb(std::abs(encoded)), encoded);
}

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

}  // namespace

std::optional<MixTables> mixTables(const std::array<std::array<double, 3>, 3>& mix,
                                   const Planes& before, const AfterCurves& after) {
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

  MixTables tables;
  tables.grey = mix[0] == mix[1] && mix[1] == mix[2];
  if (tables.grey) {
    tables.greySums.resize(3 * 256);
    for (int v = 0; v < 256; ++v) {
      tables.greySums[v] = static_cast<std::uint32_t>(weighted[0][2][v]);
      tables.greySums[256 + v] = static_cast<std::uint32_t>(weighted[0][1][v]);
      tables.greySums[512 + v] = static_cast<std::uint32_t>(weighted[0][0][v]);
    }
    tables.output[0] = outputTable(after, 0, base[0], width[0]);
    if (!after.sameForEveryChannel()) {
      tables.output[1] = outputTable(after, 1, base[0], width[0]);
      tables.output[2] = outputTable(after, 2, base[0], width[0]);
    }
    return tables;
  }

  tables.packedSums.resize(3 * 256);
  for (int v = 0; v < 256; ++v) {
    for (int k = 0; k < 3; ++k) {
      std::uint64_t packed = 0;
      for (int c = 0; c < 3; ++c) {
        packed |= static_cast<std::uint64_t>(weighted[c][k][v]) << (kFieldBits * c);
      }
      // Stored bytes are blue, green, red: input channel k reads byte 2 - k.
      tables.packedSums[static_cast<std::size_t>(256 * (2 - k) + v)] = packed;
    }
  }
  for (int c = 0; c < 3; ++c) tables.output[c] = outputTable(after, c, base[c], width[c]);
  return tables;
}

}  // namespace drawlume::chain_tables
