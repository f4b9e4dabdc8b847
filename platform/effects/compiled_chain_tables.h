#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/effects/color_stage.h"
#include "platform/effects/working_space.h"

// The fixed-point layout of a compiled chain's tables, shared by the code that builds them (one
// file per form: the channel mix, the colour cube) and the code that reads them (CompiledChain).
namespace drawlume::chain_tables {

using Input = StageShape::Input;
using Planes = std::array<std::array<double, 256>, 3>;  // red, green, blue

// Light in the mix tables is fixed point with 16 fraction bits; a sum of three weighted channels
// sits in a 21-bit field, and a quarter of its value indexes the output tables (14 bits of light,
// fine enough that deep shadows, where encoding is steepest, stay within a fraction of a level).
inline constexpr double kFixedOne = 65536.0;
inline constexpr int kFieldBits = 21;
inline constexpr std::int64_t kFieldLimit = std::int64_t{1} << kFieldBits;
inline constexpr std::uint64_t kFieldMask = kFieldLimit - 1;
inline constexpr int kIndexShift = 2;
// Curves after a mix are evaluated exactly at this many points per unit of perceptual value and
// read back with linear interpolation between encoded results. Perceptual steps are fine where
// the eye and the encoding are most sensitive, in the shadows, where steps of light are coarse.
inline constexpr int kCurveStepsPerUnit = 1024;
// Cube blends are in fixed point: colour values in 4080ths (16 steps per 8-bit level, 12 bits),
// fractions in 9 bits, so a weighted value still fits a 21-bit field.
inline constexpr double kCubeScale = 255.0 * 16.0;
inline constexpr std::uint64_t kCubeValueMax = 4095;
inline constexpr int kFractionBits = 9;
inline constexpr std::uint64_t kFractionOne = 1 << kFractionBits;
inline constexpr std::uint64_t kEveryField = 1 | std::uint64_t{1} << kFieldBits | std::uint64_t{1} << (2 * kFieldBits);
inline constexpr std::uint64_t kCubeRounding = (kFractionOne / 2) * kEveryField;
inline constexpr std::uint64_t kCubeValueMask = kCubeValueMax * kEveryField;
// A weighted blend shifted this far is the 8-bit value, once half a level is added.
inline constexpr int kCubeByteShift = kFractionBits + 4;
inline constexpr std::uint64_t kCubeByteRounding = (std::uint64_t{1} << (kCubeByteShift - 1)) * kEveryField;
// Larger cubes would need a table beyond 16 MB; they take the float path.
inline constexpr int kLargestCompiledCube = 33;

// The blend of two packed cube colours, `fraction` 512ths of the way from `a` to `b`, rounded back
// to 12-bit fields.
inline std::uint64_t blendPacked(std::uint64_t a, std::uint64_t b, std::uint64_t fraction) {
  return ((a * (kFractionOne - fraction) + b * fraction + kCubeRounding) >> kFractionBits) &
         kCubeValueMask;
}

// Clamped to 0 … 1, NaN to 0.
inline double unit(double value) { return value > 0.0 ? (value < 1.0 ? value : 1.0) : 0.0; }

inline std::uint32_t encodeExact(double linear) {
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

// The mix's tables (see CompiledChain): for a grey mix, where every output channel takes the same
// weights, 256 plain sums per input channel (blue, green, red) and one output table when the curves
// after it are the same for every channel; otherwise 256 packed sums per input channel and an
// output table per output channel.
struct MixTables {
  bool grey = false;
  std::vector<std::uint32_t> greySums;
  std::vector<std::uint64_t> packedSums;
  std::array<std::vector<std::uint8_t>, 3> output;
};

// None when a weighted channel is no colour value or a sum would not fit its field; such chains
// take the float path.
std::optional<MixTables> mixTables(const std::array<std::array<double, 3>, 3>& mix,
                                   const Planes& before, const AfterCurves& after);

struct CubeTables {
  cv::Mat blended;
  std::vector<std::uint32_t> blueSteps;
  std::size_t size = 0;
  std::array<std::vector<std::uint8_t>, 3> output;
};

// The cube's tables (see CompiledChain); none when the cube cannot be held in fixed point.
std::optional<CubeTables> cubeTables(const StageShape& shape, const Planes& before,
                                     const AfterCurves& after);

}  // namespace drawlume::chain_tables
