#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace drawlume {

// Effects compute in linear-light sRGB, the working space of the framework this layer stands in
// for: stored 8-bit values are decoded to light on the way in and encoded on the way out, so a sum
// or a mix of pixel values is a sum or a mix of light.

// The sRGB transfer functions, exact.
double decodeSrgb(double encoded);
double encodeSrgb(double linear);

// The linear value of every 8-bit encoded value.
const std::array<float, 256>& linearFromByteTable();

// Encoding to 8 bits goes through a table of kEncodeSteps + 1 entries over linear 0 … 1; the
// result is within one level of exact rounding. The entries are 32-bit words holding one byte
// value, a layout in which the encoding loop vectorises. Values outside 0 … 1 encode as 0 or 255
// (they must be finite and below a hundred thousand in size, which colour values always are).
inline constexpr int kEncodeSteps = 4095;
using EncodeTable = std::array<std::uint32_t, kEncodeSteps + 1>;
const EncodeTable& encodedFromLinearTable();

// A finer encoding table for building other tables: kFineEncodeSteps + 1 bytes over linear
// 0 … 1, each the exactly rounded 8-bit value of its point. Read it with fineEncodedByte.
inline constexpr int kFineEncodeSteps = 65536;
const std::array<std::uint8_t, kFineEncodeSteps + 1>& fineEncodeTable();

// The 8-bit encoded value of `linear` (clamped to 0 … 1), within a small fraction of a level of
// exact rounding.
inline std::uint8_t fineEncodedByte(double linear) {
  const double clamped = std::clamp(linear, 0.0, 1.0);
  return fineEncodeTable()[static_cast<std::size_t>(clamped * kFineEncodeSteps + 0.5)];
}

// The table entry for `linear`. Clamped on the integer index, which keeps loops vectorisable.
inline int encodeTableIndex(float linear) {
  return std::clamp(static_cast<int>(linear * kEncodeSteps + 0.5f), 0, kEncodeSteps);
}

// Alpha is stored without a transfer curve.
inline std::uint32_t alphaByte(float alpha) {
  int value = static_cast<int>(alpha * 255.0f + 0.5f);
  value = value < 0 ? 0 : value;
  return static_cast<std::uint32_t>(value < 255 ? value : 255);
}

// Clamps to 0 … 1; NaN becomes 0.
inline float clampUnit(float value) { return std::min(1.0f, std::max(0.0f, value)); }

}  // namespace drawlume
