#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <opencv2/core/utility.hpp>

#include "platform/effects/compiled_chain_tables.h"
#include "platform/effects/working_space.h"

namespace drawlume::chain_tables {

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

}  // namespace drawlume::chain_tables
