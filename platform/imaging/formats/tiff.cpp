#include "platform/imaging/formats/structure.h"

#include <algorithm>
#include <vector>

#include "platform/imaging/byte_order.h"

namespace drawlume::formats {

// TIFF: a byte-order mark, the offset of the first directory, and in it 12-byte entries of tag,
// type, count and value. Only classic TIFF is sniffed, so offsets are 32-bit.

namespace {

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

}  // namespace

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

}  // namespace drawlume::formats
