/*
 * Converts between sRGB-encoded values and linear light, and tabulates both directions for 8-bit
 * pixels. Each table is filled from the exact functions on first use and then shared; a
 * function-local static is initialised once even when several threads arrive together.
 */
#include "platform/effects/working_space.h"

#include <cmath>

namespace drawlume {

double decodeSrgb(double encoded) {
  // Byte 10 (0.0392) still takes the straight segment near black; byte 11 (0.0431) takes the
  // power.
  if (encoded <= 0.04045) return encoded / 12.92;
  return std::pow((encoded + 0.055) / 1.055, 2.4);
}

double encodeSrgb(double linear) {
  if (linear <= 0.0031308) return linear * 12.92;
  return 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

const std::array<float, 256>& linearFromByteTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> values{};
    for (int i = 0; i < 256; ++i) values[i] = static_cast<float>(decodeSrgb(i / 255.0));
    return values;
  }();
  return table;
}

const EncodeTable& encodedFromLinearTable() {
  static const EncodeTable table = [] {
    EncodeTable bytes{};
    // The bound is inclusive so that light 1.0 has its own entry, 255.
    for (int i = 0; i <= kEncodeSteps; ++i) {
      const double encoded = encodeSrgb(static_cast<double>(i) / kEncodeSteps);
      bytes[i] = static_cast<std::uint32_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
    }
    return bytes;
  }();
  return table;
}

const std::array<std::uint8_t, kFineEncodeSteps + 1>& fineEncodeTable() {
  static const auto table = [] {
    std::array<std::uint8_t, kFineEncodeSteps + 1> bytes{};
    for (int i = 0; i <= kFineEncodeSteps; ++i) {
      const double encoded = encodeSrgb(static_cast<double>(i) / kFineEncodeSteps);
      bytes[i] = static_cast<std::uint8_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255.0));
    }
    return bytes;
  }();
  return table;
}

}  // namespace drawlume
