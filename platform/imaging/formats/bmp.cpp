#include "platform/imaging/formats/structure.h"

#include <cstdlib>

#include "platform/imaging/byte_order.h"

namespace drawlume::formats {

// BMP: a file header, then an info header: the OS/2 core one with 16-bit sizes, or a Windows one
// of 40 bytes or more with signed 32-bit sizes (a negative height stores the rows top-down).

namespace {

struct BmpHeader {
  std::uint32_t pixelOffset = 0;
  DeclaredSize size;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t compressedSize = 0;
};

std::optional<BmpHeader> readBmpHeader(Bytes data) {
  constexpr std::size_t kFileHeader = 14;
  if (data.size() < kFileHeader + 16) return std::nullopt;
  const std::byte* p = data.data();
  BmpHeader header;
  header.pixelOffset = littleEndian32(p + 10);
  const std::uint32_t infoSize = littleEndian32(p + 14);
  if (infoSize == 12) {  // never compressed
    header.size = {littleEndian16(p + 18), littleEndian16(p + 20)};
    header.bitsPerPixel = littleEndian16(p + 24);
    return header;
  }
  if (infoSize < 40 || data.size() < kFileHeader + 40) return std::nullopt;
  const auto magnitude = [](std::uint32_t field) {
    return static_cast<std::uint32_t>(std::llabs(static_cast<std::int32_t>(field)));
  };
  header.size = {magnitude(littleEndian32(p + 18)), magnitude(littleEndian32(p + 22))};
  header.bitsPerPixel = littleEndian16(p + 28);
  header.compression = littleEndian32(p + 30);
  header.compressedSize = littleEndian32(p + 34);
  return header;
}

}  // namespace

std::optional<DeclaredSize> bmpDeclaredSize(Bytes data) {
  const auto header = readBmpHeader(data);
  if (!header) return std::nullopt;
  return nonEmpty(header->size.width, header->size.height);
}

// Uncompressed rows are padded to four bytes; the pixel array starts at the header's offset.
// Run-length encoded files declare their compressed size instead.
Picture bmpPicture(Bytes data) {
  constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;
  const auto header = readBmpHeader(data);
  if (!header) return std::unexpected(StructureFault::Damaged);
  // Other compressions are left to the decoder.
  std::optional<std::uint64_t> end = header->pixelOffset;
  if (header->compression == kRgb || header->compression == kBitfields ||
      header->compression == kAlphaBitfields) {
    const auto rowBits = multiplyAdd(header->bitsPerPixel, header->size.width, 31);
    end = rowBits ? multiplyAdd(*rowBits / 32 * 4, header->size.height, header->pixelOffset)
                  : std::nullopt;
  } else if (header->compression == kRle8 || header->compression == kRle4) {
    end = std::uint64_t{header->pixelOffset} + header->compressedSize;
  }
  // A product too large for 64 bits is a size no file has.
  if (!end || *end > data.size()) return std::unexpected(StructureFault::Damaged);
  return data;
}

}  // namespace drawlume::formats
