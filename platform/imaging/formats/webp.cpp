#include "platform/imaging/formats/structure.h"

#include <algorithm>
#include <cstring>

#include "platform/imaging/byte_order.h"

namespace drawlume::formats {

// WebP: a RIFF header holding the length of what follows, then a first chunk that gives the size:
// VP8X (extended, with the canvas size), VP8L (lossless) or "VP8 " (lossy).

namespace {

constexpr std::size_t kRiffHeader = 8;

}  // namespace

std::optional<DeclaredSize> webpDeclaredSize(Bytes data) {
  constexpr std::size_t kChunk = 12;
  constexpr std::size_t kPayload = kChunk + 8;
  if (data.size() < kPayload + 10) return std::nullopt;
  const std::byte* p = data.data();
  if (std::memcmp(p + kChunk, "VP8X", 4) == 0) {
    return nonEmpty(1 + littleEndian24(p + kPayload + 4), 1 + littleEndian24(p + kPayload + 7));
  }
  if (std::memcmp(p + kChunk, "VP8L", 4) == 0) {
    if (std::to_integer<unsigned>(p[kPayload]) != 0x2F) return std::nullopt;
    const std::uint32_t bits = littleEndian32(p + kPayload + 1);  // 14 bits each, less one
    return nonEmpty(1 + (bits & 0x3FFF), 1 + (bits >> 14 & 0x3FFF));
  }
  if (std::memcmp(p + kChunk, "VP8 ", 4) == 0) {
    if (std::memcmp(p + kPayload + 3, "\x9D\x01\x2A", 3) != 0) return std::nullopt;
    return nonEmpty(littleEndian16(p + kPayload + 6) & 0x3FFF,
                    littleEndian16(p + kPayload + 8) & 0x3FFF);
  }
  return std::nullopt;
}

// Qt's WebP reader reads its whole input, so the input ends where the RIFF length says.
Picture webpPicture(Bytes data, DeclaredSize declared) {
  if (data.size() < kRiffHeader) return std::unexpected(StructureFault::Damaged);
  const std::uint64_t riffEnd = std::uint64_t{littleEndian32(data.data() + 4)} + kRiffHeader;
  const Bytes picture = data.first(std::min<std::uint64_t>(data.size(), riffEnd));
  if (picture.size() > plausibleBytes(declared)) return std::unexpected(StructureFault::Oversized);
  return picture;
}

}  // namespace drawlume::formats
