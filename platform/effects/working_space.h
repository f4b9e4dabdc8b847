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
// result is within one level of exact rounding.
inline constexpr int kEncodeSteps = 4095;
using EncodeTable = std::array<std::uint8_t, kEncodeSteps + 1>;
const EncodeTable& byteFromLinearTable();

// Clamps to 0 … 1; NaN becomes 0.
inline float clampUnit(float value) { return std::min(1.0f, std::max(0.0f, value)); }

inline std::uint8_t byteFromLinear(float linear, const EncodeTable& table) {
  return table[static_cast<int>(clampUnit(linear) * kEncodeSteps + 0.5f)];
}

// Alpha is stored without a transfer curve.
inline std::uint8_t byteFromAlpha(float alpha) {
  return static_cast<std::uint8_t>(clampUnit(alpha) * 255.0f + 0.5f);
}

}  // namespace drawlume
