#include "platform/imaging/formats/structure.h"

#include <limits>

#include "platform/imaging/byte_order.h"
#include "platform/imaging/formats/png_chunks.h"

namespace drawlume::formats {

// PNG: IHDR first, IEND last.

std::optional<DeclaredSize> pngDeclaredSize(Bytes data) {
  constexpr std::uint32_t kMaxSide = std::numeric_limits<std::int32_t>::max();
  const auto header = PngChunks(data).next();
  if (!header || header->type != "IHDR" || header->data.size() != 13) return std::nullopt;
  const std::uint32_t width = bigEndian32(header->data.data());
  const std::uint32_t height = bigEndian32(header->data.data() + 4);
  if (width > kMaxSide || height > kMaxSide) return std::nullopt;
  return nonEmpty(width, height);
}

// Every chunk must fit and carry a correct CRC, IHDR must come first and only there, and the walk
// must reach IEND.
Picture pngPicture(Bytes data, DeclaredSize declared) {
  const std::uint64_t limit = plausibleBytes(declared);
  PngChunks chunks(data);
  while (const auto chunk = chunks.next()) {
    if (chunk->end > limit) return std::unexpected(StructureFault::Oversized);
    if (!chunk->crcMatches()) return std::unexpected(StructureFault::Damaged);
    if ((chunk->start == kPngSignature) != (chunk->type == "IHDR")) {
      return std::unexpected(StructureFault::Damaged);
    }
    if (chunk->type == "IEND") return data.first(chunk->end);
  }
  return std::unexpected(StructureFault::Damaged);
}

}  // namespace drawlume::formats
