#include "platform/imaging/codec_integrity.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <zlib.h>

#include "platform/imaging/byte_order.h"

namespace drawlume {

namespace {

using Bytes = std::span<const std::byte>;
using Picture = std::expected<Bytes, StructureFault>;

// No picture takes more file than this per declared pixel: 16-bit RGBA stored raw takes 8, and
// JPEG's entropy coding stays below it even for noise at the highest quality.
constexpr std::uint64_t kMaxFileBytesPerPixel = 16;
// On top of the pixels: colour profiles, metadata, previews.
constexpr std::uint64_t kMetadataAllowance = std::uint64_t{32} << 20;
// Stray bytes a JPEG may have between its header segments, which libjpeg skips.
constexpr std::uint64_t kMaxJpegStrayBytes = std::uint64_t{1} << 20;
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// a × b + c, or none when that does not fit in 64 bits. Sizes in headers are the file's to choose,
// so their products are never trusted to fit.
std::optional<std::uint64_t> multiplyAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  std::uint64_t product = 0;
  std::uint64_t sum = 0;
  if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum)) {
    return std::nullopt;
  }
  return sum;
}

std::uint64_t plausibleBytes(DeclaredSize size) {
  const std::uint64_t pixels = std::uint64_t{size.width} * size.height;
  return multiplyAdd(pixels, kMaxFileBytesPerPixel, kMetadataAllowance).value_or(kUnbounded);
}

std::optional<DeclaredSize> nonEmpty(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return DeclaredSize{width, height};
}

// Where a walk that needed more bytes than it may read ran out: at the end of the file, or at its
// limit with more of the file beyond.
StructureFault ranOut(std::uint64_t limit, std::size_t size) {
  return limit < size ? StructureFault::Oversized : StructureFault::Damaged;
}

// JPEG: a sequence of markers (0xFF and a code), most of them followed by a segment whose first two
// bytes give its length. Entropy-coded data after each scan header runs to the next marker; a 0xFF
// inside it is followed by a stuffed zero.

constexpr unsigned kJpegEndOfImage = 0xD9;
constexpr unsigned kJpegStartOfScan = 0xDA;

// TEM, the restart markers, SOI and EOI stand alone, without a segment.
bool isStandaloneJpegMarker(unsigned code) {
  return code == 0x01 || (code >= 0xD0 && code <= 0xD9);
}

// The start-of-frame markers; C4, C8 and CC in their range are other tables.
bool isJpegFrameHeader(unsigned code) {
  return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

struct JpegSegment {
  unsigned code = 0;
  std::size_t start = 0;  // its length field; for a standalone marker, the byte after it
  std::size_t end = 0;    // the byte after it
};

// The next marker at or after `pos` and its segment. Bytes that are searched rather than skipped by
// a segment's length — stray bytes, entropy-coded data — are taken from `budget`.
std::expected<JpegSegment, StructureFault> nextJpegSegment(Bytes data, std::size_t pos,
                                                           std::uint64_t& budget) {
  if (pos > data.size()) return std::unexpected(StructureFault::Damaged);
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t searchEnd = pos + std::min<std::uint64_t>(data.size() - pos, budget);
  std::size_t at = pos;
  unsigned code = 0;
  while (code == 0) {  // 0xFF 0x00 is a stuffed byte of entropy-coded data
    const void* found = std::memchr(bytes + at, 0xFF, searchEnd - at);
    if (found == nullptr) return std::unexpected(ranOut(searchEnd, data.size()));
    at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
    while (at < searchEnd && bytes[at] == 0xFF) ++at;  // fill bytes
    if (at == searchEnd) return std::unexpected(ranOut(searchEnd, data.size()));
    code = bytes[at++];
  }
  budget -= at - pos;
  if (isStandaloneJpegMarker(code)) return JpegSegment{code, at, at};
  if (data.size() - at < 2) return std::unexpected(StructureFault::Damaged);
  const std::size_t length = bigEndian16(data.data() + at);
  if (length < 2 || data.size() - at < length) return std::unexpected(StructureFault::Damaged);
  return JpegSegment{code, at, at + length};
}

std::optional<DeclaredSize> jpegDeclaredSize(Bytes data) {
  std::uint64_t budget = kMaxJpegStrayBytes;
  for (std::size_t pos = 2;;) {  // after SOI
    const auto segment = nextJpegSegment(data, pos, budget);
    if (!segment || segment->code == kJpegEndOfImage || segment->code == kJpegStartOfScan) {
      return std::nullopt;
    }
    if (isJpegFrameHeader(segment->code)) {
      // Length, sample precision, height, width.
      if (segment->end - segment->start < 7) return std::nullopt;
      const std::byte* frame = data.data() + segment->start;
      return nonEmpty(bigEndian16(frame + 5), bigEndian16(frame + 3));
    }
    pos = segment->end;
  }
}

// Walks the segments from SOI to EOI. Stray bytes between segments are tolerated as libjpeg
// tolerates them; only a missing EOI counts.
Picture jpegPicture(Bytes data, DeclaredSize declared) {
  std::uint64_t budget = plausibleBytes(declared);
  for (std::size_t pos = 2;;) {
    const auto segment = nextJpegSegment(data, pos, budget);
    if (!segment) return std::unexpected(segment.error());
    if (segment->code == kJpegEndOfImage) return data.first(segment->end);
    pos = segment->end;
  }
}

// PNG: a signature, then chunks of length, type, data and CRC; IHDR first, IEND last.

constexpr std::size_t kPngSignature = 8;
constexpr std::size_t kPngChunkFrame = 12;  // length, type, CRC

std::optional<DeclaredSize> pngDeclaredSize(Bytes data) {
  constexpr std::uint32_t kMaxSide = std::numeric_limits<std::int32_t>::max();
  if (data.size() < kPngSignature + kPngChunkFrame + 13) return std::nullopt;
  const std::byte* header = data.data() + kPngSignature;
  if (bigEndian32(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t width = bigEndian32(header + 8);
  const std::uint32_t height = bigEndian32(header + 12);
  if (width > kMaxSide || height > kMaxSide) return std::nullopt;
  return nonEmpty(width, height);
}

// Every chunk must fit and carry a correct CRC, IHDR must come first and only there, and the walk
// must reach IEND.
Picture pngPicture(Bytes data, DeclaredSize declared) {
  constexpr std::uint32_t kMaxChunk = std::numeric_limits<std::int32_t>::max();
  const std::uint64_t limit = plausibleBytes(declared);
  std::size_t pos = kPngSignature;
  if (data.size() < pos) return std::unexpected(StructureFault::Damaged);
  while (data.size() - pos >= kPngChunkFrame) {
    const std::byte* chunk = data.data() + pos;
    const std::uint32_t length = bigEndian32(chunk);
    if (length > kMaxChunk || data.size() - pos - kPngChunkFrame < length) {
      return std::unexpected(StructureFault::Damaged);
    }
    const std::size_t chunkEnd = pos + kPngChunkFrame + length;
    if (chunkEnd > limit) return std::unexpected(StructureFault::Oversized);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk + 4);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), typeAndData, length + 4);
    if (crc != bigEndian32(chunk + 8 + length)) return std::unexpected(StructureFault::Damaged);
    if ((pos == kPngSignature) != (std::memcmp(chunk + 4, "IHDR", 4) == 0)) {
      return std::unexpected(StructureFault::Damaged);
    }
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) return data.first(chunkEnd);
    pos = chunkEnd;
  }
  return std::unexpected(StructureFault::Damaged);
}

// BMP: a file header, then an info header: the OS/2 core one with 16-bit sizes, or a Windows one
// of 40 bytes or more with signed 32-bit sizes (a negative height stores the rows top-down).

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

// GIF: a header and logical screen descriptor with an optional colour table, then blocks:
// extensions and images, each carrying data in sub-blocks of at most 255 bytes.

constexpr std::size_t kGifHeader = 6;
constexpr std::size_t kGifScreenDescriptor = 7;
constexpr std::size_t kGifImageDescriptor = 9;

std::optional<DeclaredSize> gifDeclaredSize(Bytes data) {
  if (data.size() < kGifHeader + kGifScreenDescriptor) return std::nullopt;
  return nonEmpty(littleEndian16(data.data() + 6), littleEndian16(data.data() + 8));
}

// How many pixels a frame's LZW-coded image data makes, counted without making them: what each
// code stands for is a string whose length is that of the code before it plus one. `blocks` is
// the data sub-blocks from their first length byte on, `codeSize` the frame's minimum code size.
// The count stops once it reaches `needed`. None when the codes are not valid LZW.
std::optional<std::uint64_t> gifPixelCount(Bytes blocks, unsigned codeSize, std::uint64_t needed) {
  constexpr unsigned kMaxCodes = 4096;
  if (codeSize < 1 || codeSize > 11) return std::nullopt;
  const unsigned clear = 1u << codeSize;
  const unsigned end = clear + 1;
  std::array<std::uint16_t, kMaxCodes> lengths{};  // of the strings the codes above `end` stand for
  const auto lengthOf = [&](unsigned code) -> std::uint64_t {
    return code < clear ? 1 : lengths[code];
  };
  constexpr unsigned kNone = kMaxCodes;  // no code yet since the last clear code
  unsigned width = codeSize + 1;
  unsigned next = end + 1;
  unsigned previous = kNone;
  std::uint64_t pixels = 0;
  std::uint32_t bits = 0;
  unsigned bitCount = 0;
  std::size_t pos = 0;
  std::size_t blockLeft = 0;
  while (pixels < needed) {
    while (bitCount < width) {
      if (blockLeft == 0) {
        if (pos >= blocks.size()) return pixels;
        blockLeft = std::to_integer<unsigned>(blocks[pos++]);
        if (blockLeft == 0) return pixels;  // the terminator: the data ends here
        continue;
      }
      if (pos >= blocks.size()) return pixels;
      bits |= std::to_integer<std::uint32_t>(blocks[pos++]) << bitCount;
      bitCount += 8;
      --blockLeft;
    }
    const unsigned code = bits & ((1u << width) - 1);
    bits >>= width;
    bitCount -= width;
    if (code == clear) {
      width = codeSize + 1;
      next = end + 1;
      previous = kNone;
      continue;
    }
    if (code == end) return pixels;
    // After a clear code only a pixel value can come; later a code already made, or the next.
    if (previous == kNone ? code >= clear : code > next) return std::nullopt;
    const std::uint64_t length = code == next ? lengthOf(previous) + 1 : lengthOf(code);
    if (previous != kNone && next < kMaxCodes) {
      lengths[next] = static_cast<std::uint16_t>(lengthOf(previous) + 1);
      ++next;
      if (next == (1u << width) && width < 12) ++width;
    }
    pixels += length;
    previous = code;
  }
  return pixels;
}

// Only the first frame is decoded, so the blocks must run intact through that frame's image data,
// and that data must make as many pixels as the frame has: Qt's reader takes a frame that stops
// short as whole.
Picture gifPicture(Bytes data, DeclaredSize declared) {
  const std::uint64_t limit = plausibleBytes(declared);
  const Bytes walked = data.first(std::min<std::uint64_t>(data.size(), limit));
  const auto byteAt = [&](std::size_t pos) { return std::to_integer<unsigned>(walked[pos]); };
  const auto colourTableBytes = [](unsigned flags) {
    return (flags & 0x80) != 0 ? std::size_t(3) << ((flags & 7) + 1) : 0;
  };
  // Data sub-blocks: a length byte and that many bytes, until a zero length. Returns the position
  // after the terminator, or none if the walk runs out first.
  const auto skipSubBlocks = [&](std::size_t pos) -> std::optional<std::size_t> {
    while (pos < walked.size()) {
      const unsigned length = byteAt(pos);
      pos += 1 + length;
      if (length == 0) return pos;
    }
    return std::nullopt;
  };
  const auto outOfBytes = std::unexpected(ranOut(walked.size(), data.size()));
  if (walked.size() < kGifHeader + kGifScreenDescriptor) return outOfBytes;
  std::size_t pos = kGifHeader + kGifScreenDescriptor + colourTableBytes(byteAt(kGifHeader + 4));
  while (pos < walked.size()) {
    const unsigned introducer = byteAt(pos);
    if (introducer == 0x21) {  // extension: label, then sub-blocks
      const auto next = skipSubBlocks(pos + 2);
      if (!next) return outOfBytes;
      pos = *next;
    } else if (introducer == 0x2C) {  // image: descriptor, colour table, code size, sub-blocks
      if (walked.size() - pos < 1 + kGifImageDescriptor) return outOfBytes;
      const std::uint64_t framePixels = std::uint64_t{littleEndian16(walked.data() + pos + 5)} *
                                        littleEndian16(walked.data() + pos + 7);
      pos += 1 + kGifImageDescriptor + colourTableBytes(byteAt(pos + kGifImageDescriptor));
      if (pos >= walked.size()) return outOfBytes;
      const unsigned codeSize = byteAt(pos++);
      if (!skipSubBlocks(pos)) return outOfBytes;
      const auto pixels = gifPixelCount(walked.subspan(pos), codeSize, framePixels);
      if (!pixels || *pixels < framePixels) return std::unexpected(StructureFault::Damaged);
      return data;
    } else {
      return std::unexpected(StructureFault::Damaged);  // trailer before any image, or garbage
    }
  }
  return outOfBytes;
}

// WebP: a RIFF header holding the length of what follows, then a first chunk that gives the size:
// VP8X (extended, with the canvas size), VP8L (lossless) or "VP8 " (lossy).

constexpr std::size_t kRiffHeader = 8;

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

// TIFF: a byte-order mark, the offset of the first directory, and in it 12-byte entries of tag,
// type, count and value. Only classic TIFF is sniffed, so offsets are 32-bit.

constexpr std::uint32_t kTiffShort = 3;
constexpr std::uint32_t kTiffLong = 4;

struct TiffEntry {
  std::uint32_t tag = 0;
  std::uint32_t type = 0;
  std::uint32_t count = 0;
  std::size_t at = 0;  // where the entry starts
};

class TiffFile {
 public:
  explicit TiffFile(Bytes data) : data_(data), littleEndian_(data[0] == std::byte{'I'}) {}

  // The first directory's entries; none when they do not all lie in the file.
  std::optional<std::vector<TiffEntry>> firstDirectory() const {
    constexpr std::size_t kEntry = 12;
    const std::size_t directory = read32(4);
    if (directory > data_.size() - 2) return std::nullopt;
    const std::size_t count = read16(directory);
    if ((data_.size() - directory - 2) / kEntry < count) return std::nullopt;
    std::vector<TiffEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = directory + 2 + i * kEntry;
      entries.push_back({read16(at), read16(at + 2), read32(at + 4), at});
    }
    return entries;
  }

  // Where a SHORT or LONG entry's values lie: in the entry itself when they fit in its four bytes,
  // else at the offset it holds. None for other types and for values that run past the file.
  std::optional<std::size_t> valuesAt(const TiffEntry& entry) const {
    if (entry.type != kTiffShort && entry.type != kTiffLong) return std::nullopt;
    const std::uint64_t bytes = std::uint64_t{entry.count} * valueSize(entry);
    const std::size_t at = bytes <= 4 ? entry.at + 8 : read32(entry.at + 8);
    if (at > data_.size() || data_.size() - at < bytes) return std::nullopt;
    return at;
  }

  // Value `index` of an entry whose values lie at `at`.
  std::uint32_t value(const TiffEntry& entry, std::size_t at, std::size_t index) const {
    const std::size_t size = valueSize(entry);
    return size == 2 ? read16(at + index * size) : read32(at + index * size);
  }

 private:
  static std::size_t valueSize(const TiffEntry& entry) { return entry.type == kTiffShort ? 2 : 4; }
  std::uint32_t read16(std::size_t at) const {
    return littleEndian_ ? littleEndian16(data_.data() + at) : bigEndian16(data_.data() + at);
  }
  std::uint32_t read32(std::size_t at) const {
    return littleEndian_ ? littleEndian32(data_.data() + at) : bigEndian32(data_.data() + at);
  }

  Bytes data_;
  bool littleEndian_;
};

std::optional<DeclaredSize> tiffDeclaredSize(Bytes data) {
  constexpr std::uint32_t kWidthTag = 256, kHeightTag = 257;
  if (data.size() < 8) return std::nullopt;
  const TiffFile file(data);
  const auto entries = file.firstDirectory();
  if (!entries) return std::nullopt;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  for (const TiffEntry& entry : *entries) {
    if (entry.type != kTiffShort && entry.type != kTiffLong) continue;
    const std::uint32_t value = file.value(entry, entry.at + 8, 0);
    if (entry.tag == kWidthTag) width = value;
    if (entry.tag == kHeightTag) height = value;
  }
  if (!width || !height) return std::nullopt;
  return nonEmpty(*width, *height);
}

// The first picture's data lies in strips or tiles, each at an offset with a length. Every one
// must lie within the file: libtiff hands back a picture whose data stops short, part of it
// never filled in.
Picture tiffPicture(Bytes data) {
  constexpr std::uint32_t kStripOffsets = 273, kStripByteCounts = 279;
  constexpr std::uint32_t kTileOffsets = 324, kTileByteCounts = 325;
  const TiffFile file(data);
  const auto entries = file.firstDirectory();
  if (!entries) return std::unexpected(StructureFault::Damaged);
  const auto find = [&](std::uint32_t tag) -> const TiffEntry* {
    const auto found = std::ranges::find(*entries, tag, &TiffEntry::tag);
    return found == entries->end() ? nullptr : &*found;
  };
  const bool tiled = find(kTileOffsets) != nullptr;
  const TiffEntry* offsets = find(tiled ? kTileOffsets : kStripOffsets);
  const TiffEntry* lengths = find(tiled ? kTileByteCounts : kStripByteCounts);
  // Without lengths libtiff works them out itself, and fails where they run past the end.
  if (offsets == nullptr || lengths == nullptr) return data;
  const auto offsetsAt = file.valuesAt(*offsets);
  const auto lengthsAt = file.valuesAt(*lengths);
  if (!offsetsAt || !lengthsAt || offsets->count != lengths->count) {
    return std::unexpected(StructureFault::Damaged);
  }
  for (std::size_t i = 0; i < offsets->count; ++i) {
    const std::uint64_t end = std::uint64_t{file.value(*offsets, *offsetsAt, i)} +
                              file.value(*lengths, *lengthsAt, i);
    if (end > data.size()) return std::unexpected(StructureFault::Damaged);
  }
  return data;
}

}  // namespace

std::optional<DeclaredSize> declaredSize(FileFormat format, std::span<const std::byte> data) {
  switch (format) {
    case FileFormat::Jpeg:
      return jpegDeclaredSize(data);
    case FileFormat::Png:
      return pngDeclaredSize(data);
    case FileFormat::Bmp:
      return bmpDeclaredSize(data);
    case FileFormat::Gif:
      return gifDeclaredSize(data);
    case FileFormat::WebP:
      return webpDeclaredSize(data);
    case FileFormat::Tiff:
      return tiffDeclaredSize(data);
  }
  return std::nullopt;
}

std::expected<std::span<const std::byte>, StructureFault> pictureBytes(
    FileFormat format, std::span<const std::byte> data, DeclaredSize declared) {
  switch (format) {
    case FileFormat::Jpeg:
      return jpegPicture(data, declared);
    case FileFormat::Png:
      return pngPicture(data, declared);
    case FileFormat::Bmp:
      return bmpPicture(data);
    case FileFormat::Gif:
      return gifPicture(data, declared);
    case FileFormat::WebP:
      return webpPicture(data, declared);
    case FileFormat::Tiff:
      return tiffPicture(data);
  }
  return std::unexpected(StructureFault::Damaged);
}

}  // namespace drawlume
