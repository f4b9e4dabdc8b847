#include "platform/imaging/formats/structure.h"

#include <algorithm>
#include <cstring>

#include "platform/imaging/byte_order.h"

namespace drawlume::formats {

// JPEG: a sequence of markers (0xFF and a code), most of them followed by a segment whose first two
// bytes give its length. Entropy-coded data after each scan header runs to the next marker; a 0xFF
// inside it is followed by a stuffed zero.

namespace {

// Stray bytes a JPEG may have between its header segments, which libjpeg skips.
constexpr std::uint64_t kMaxJpegStrayBytes = std::uint64_t{1} << 20;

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

}  // namespace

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

}  // namespace drawlume::formats
