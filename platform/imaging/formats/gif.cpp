#include "platform/imaging/formats/structure.h"

#include <algorithm>
#include <array>

#include "platform/imaging/byte_order.h"

namespace drawlume::formats {

// GIF: a header and logical screen descriptor with an optional colour table, then blocks:
// extensions and images, each carrying data in sub-blocks of at most 255 bytes.

namespace {

constexpr std::size_t kGifHeader = 6;
constexpr std::size_t kGifScreenDescriptor = 7;
constexpr std::size_t kGifImageDescriptor = 9;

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

}  // namespace

std::optional<DeclaredSize> gifDeclaredSize(Bytes data) {
  if (data.size() < kGifHeader + kGifScreenDescriptor) return std::nullopt;
  return nonEmpty(littleEndian16(data.data() + 6), littleEndian16(data.data() + 8));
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

}  // namespace drawlume::formats
