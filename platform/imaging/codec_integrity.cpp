#include "platform/imaging/codec_integrity.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <zlib.h>

namespace drawlume {

namespace {

std::uint32_t bigEndian32(const std::byte* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
         std::uint32_t(p[3]);
}

std::uint32_t littleEndian32(const std::byte* p) {
  return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 |
         std::uint32_t(p[0]);
}

std::uint16_t littleEndian16(const std::byte* p) {
  return static_cast<std::uint16_t>(std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]));
}

// Walks the marker segments from SOI to EOI. Entropy-coded data after each SOS is skipped up to the
// next marker (0xFF followed by anything but a stuffed zero or a restart marker). Stray bytes
// between segments are tolerated as libjpeg tolerates them; only a missing EOI counts.
bool jpegComplete(std::span<const std::byte> data) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t size = data.size();
  std::size_t pos = 2;  // after SOI
  while (true) {
    const void* ff = pos < size ? std::memchr(bytes + pos, 0xFF, size - pos) : nullptr;
    if (ff == nullptr) return false;
    pos = static_cast<std::size_t>(static_cast<const unsigned char*>(ff) - bytes);
    while (pos < size && bytes[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= size) return false;
    const unsigned char marker = bytes[pos++];
    if (marker == 0xD9) return true;  // EOI
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (pos + 2 > size) return false;
    const std::size_t length = std::size_t(bytes[pos]) << 8 | bytes[pos + 1];
    if (length < 2) return false;
    pos += length;
    if (pos > size) return false;
    // Scan data after an SOS is passed over by the search for the next 0xFF above.
  }
}

// Every chunk must fit and carry a correct CRC, IHDR must come first with a non-zero size, and the
// walk must reach IEND.
bool pngComplete(std::span<const std::byte> data) {
  constexpr std::size_t kSignature = 8;
  constexpr std::uint32_t kMaxChunk = std::numeric_limits<std::int32_t>::max();
  std::size_t pos = kSignature;
  bool first = true;
  while (pos + 12 <= data.size()) {
    const std::byte* chunk = data.data() + pos;
    const std::uint32_t length = bigEndian32(chunk);
    if (length > kMaxChunk || data.size() - pos - 12 < length) return false;
    const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk + 4);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), typeAndData, length + 4);
    if (crc != bigEndian32(chunk + 8 + length)) return false;
    const bool isHeader = std::memcmp(chunk + 4, "IHDR", 4) == 0;
    if (first != isHeader) return false;
    if (isHeader && (length != 13 || bigEndian32(chunk + 8) == 0 || bigEndian32(chunk + 12) == 0)) {
      return false;
    }
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) return true;
    first = false;
    pos += 12 + std::size_t(length);
  }
  return false;
}

// Uncompressed BMP rows are padded to four bytes; the pixel array starts at the header's offset.
// Run-length encoded files declare their compressed size instead.
bool bmpComplete(std::span<const std::byte> data) {
  constexpr std::size_t kFileHeader = 14;
  if (data.size() < kFileHeader + 16) return false;
  const std::byte* p = data.data();
  const std::uint64_t pixelOffset = littleEndian32(p + 10);
  const std::uint32_t infoSize = littleEndian32(p + 14);
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint64_t compressedSize = 0;
  if (infoSize == 12) {  // OS/2 core header: 16-bit sizes, never compressed
    width = littleEndian16(p + 18);
    height = littleEndian16(p + 20);
    bitsPerPixel = littleEndian16(p + 24);
  } else {
    if (infoSize < 40 || data.size() < kFileHeader + 40) return false;
    const auto signedWidth = static_cast<std::int32_t>(littleEndian32(p + 18));
    const auto signedHeight = static_cast<std::int32_t>(littleEndian32(p + 22));  // < 0: top-down
    width = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(signedWidth)));
    height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(signedHeight)));
    bitsPerPixel = littleEndian16(p + 28);
    compression = littleEndian32(p + 30);
    compressedSize = littleEndian32(p + 34);
  }
  constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;
  std::uint64_t pixelBytes = 0;
  if (compression == kRgb || compression == kBitfields || compression == kAlphaBitfields) {
    pixelBytes = (bitsPerPixel * width + 31) / 32 * 4 * height;
  } else if (compression == kRle8 || compression == kRle4) {
    pixelBytes = compressedSize;
  }
  return pixelOffset + pixelBytes <= data.size();
}

// Only the first frame is decoded, so the blocks must run intact through that frame's image data.
bool gifComplete(std::span<const std::byte> data) {
  constexpr std::size_t kHeader = 6;
  constexpr std::size_t kScreenDescriptor = 7;
  constexpr std::size_t kImageDescriptor = 9;
  const auto byteAt = [&](std::size_t pos) { return std::to_integer<unsigned>(data[pos]); };
  const auto colourTableBytes = [](unsigned flags) {
    return (flags & 0x80) != 0 ? std::size_t(3) << ((flags & 7) + 1) : 0;
  };
  // Data sub-blocks: a length byte and that many bytes, until a zero length. Returns the position
  // after the terminator, or 0 if the data ends first.
  const auto skipSubBlocks = [&](std::size_t pos) -> std::size_t {
    while (pos < data.size()) {
      const unsigned length = byteAt(pos);
      pos += 1 + length;
      if (length == 0) return pos;
    }
    return 0;
  };
  if (data.size() < kHeader + kScreenDescriptor) return false;
  std::size_t pos = kHeader + kScreenDescriptor + colourTableBytes(byteAt(kHeader + 4));
  while (pos < data.size()) {
    const unsigned introducer = byteAt(pos);
    if (introducer == 0x21) {  // extension: label, then sub-blocks
      pos = skipSubBlocks(pos + 2);
      if (pos == 0) return false;
    } else if (introducer == 0x2C) {  // image: descriptor, colour table, code size, sub-blocks
      if (pos + 1 + kImageDescriptor > data.size()) return false;
      pos += 1 + kImageDescriptor + colourTableBytes(byteAt(pos + kImageDescriptor)) + 1;
      return skipSubBlocks(pos) != 0;
    } else {
      return false;  // trailer before any image, or garbage
    }
  }
  return false;
}

}  // namespace

bool isStructurallyComplete(FileFormat format, std::span<const std::byte> data) {
  switch (format) {
    case FileFormat::Jpeg:
      return jpegComplete(data);
    case FileFormat::Png:
      return pngComplete(data);
    case FileFormat::Bmp:
      return bmpComplete(data);
    case FileFormat::Gif:
      return gifComplete(data);
    case FileFormat::WebP:
    case FileFormat::Tiff:
      return true;
  }
  return false;
}

}  // namespace drawlume
