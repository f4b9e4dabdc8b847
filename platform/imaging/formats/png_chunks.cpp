/*
 * Steps through PNG chunks in place: next() checks a chunk's bounds and hands out views into the
 * file's bytes, and crcMatches() later reads through those views, so the bytes must outlive each
 * chunk.
 */
#include "platform/imaging/formats/png_chunks.h"

#include <limits>

#include <zlib.h>

#include "platform/imaging/byte_order.h"

namespace drawlume::formats {

bool PngChunk::crcMatches() const {
  // The CRC covers the type, which lies just before the data.
  const auto* typeAndData = reinterpret_cast<const Bytef*>(type.data());
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), typeAndData, static_cast<uInt>(data.size() + 4));
  return crc == storedCrc;
}

std::optional<PngChunk> PngChunks::next() {
  constexpr std::uint32_t kMaxLength = std::numeric_limits<std::int32_t>::max();
  if (pos_ > png_.size() || png_.size() - pos_ < kPngChunkFrame) return std::nullopt;
  const std::byte* chunk = png_.data() + pos_;
  const std::uint32_t length = bigEndian32(chunk);
  // The check above leaves at least 12 bytes, so this subtraction cannot wrap; in a 20-byte file
  // only length 0 fits.
  if (length > kMaxLength || png_.size() - pos_ - kPngChunkFrame < length) return std::nullopt;
  PngChunk found;
  found.start = pos_;
  found.end = pos_ + kPngChunkFrame + length;
  found.type = std::string_view(reinterpret_cast<const char*>(chunk + 4), 4);
  found.data = png_.subspan(pos_ + 8, length);
  found.storedCrc = bigEndian32(chunk + 8 + length);
  pos_ = found.end;
  return found;
}

}  // namespace drawlume::formats
