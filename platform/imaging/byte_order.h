#pragma once

#include <cstddef>
#include <cstdint>

namespace drawlume {

// Unsigned integers as file headers store them, most or least significant byte first.

inline std::uint32_t bigEndian16(const std::byte* p) {
  return std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]);
}

inline std::uint32_t bigEndian32(const std::byte* p) {
  return bigEndian16(p) << 16 | bigEndian16(p + 2);
}

inline std::uint32_t littleEndian16(const std::byte* p) {
  return std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]);
}

inline std::uint32_t littleEndian24(const std::byte* p) {
  return std::uint32_t(p[2]) << 16 | littleEndian16(p);
}

inline std::uint32_t littleEndian32(const std::byte* p) {
  return std::uint32_t(p[3]) << 24 | littleEndian24(p);
}

}  // namespace drawlume
