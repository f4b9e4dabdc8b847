#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace drawlume::formats {

// PNG: an 8-byte signature, then chunks of a 4-byte length, a 4-byte type, the data and a CRC.
inline constexpr std::size_t kPngSignature = 8;
inline constexpr std::size_t kPngChunkFrame = 12;  // length, type, CRC

struct PngChunk {
  std::size_t start = 0;  // of its length field
  std::size_t end = 0;    // the byte after its CRC
  std::string_view type;
  std::span<const std::byte> data;
  std::uint32_t storedCrc = 0;

  // Whether the CRC stored after the chunk matches its type and data.
  bool crcMatches() const;
};

// The chunks of a PNG file one after another, from the first after the signature. Every chunk
// handed out lies whole within the file; the walk ends at the end of the file or at the first
// chunk that does not fit in it, whose length exceeds PNG's limit of 2^31 - 1, or that is cut short.
class PngChunks {
 public:
  explicit PngChunks(std::span<const std::byte> png) : png_(png) {}

  std::optional<PngChunk> next();

 private:
  std::span<const std::byte> png_;
  std::size_t pos_ = kPngSignature;
};

}  // namespace drawlume::formats
