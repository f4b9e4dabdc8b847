#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <span>

#include "platform/imaging/codec_integrity.h"

// What the walkers of each format's file structure share, and the walkers themselves: for each
// format, the size its header declares and the leading bytes that hold its picture (see
// codec_integrity.h for what each must check).
namespace drawlume::formats {

using Bytes = std::span<const std::byte>;
using Picture = std::expected<Bytes, StructureFault>;

// No picture takes more file than this per declared pixel: 16-bit RGBA stored raw takes 8, and
// JPEG's entropy coding stays below it even for noise at the highest quality.
inline constexpr std::uint64_t kMaxFileBytesPerPixel = 16;
// On top of the pixels: colour profiles, metadata, previews.
inline constexpr std::uint64_t kMetadataAllowance = std::uint64_t{32} << 20;
inline constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();

// a × b + c, or none when that does not fit in 64 bits. Sizes in headers are the file's to choose,
// so their products are never trusted to fit.
inline std::optional<std::uint64_t> multiplyAdd(std::uint64_t a, std::uint64_t b,
                                                std::uint64_t c) {
  std::uint64_t product = 0;
  std::uint64_t sum = 0;
  if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum)) {
    return std::nullopt;
  }
  return sum;
}

// The most bytes a file holding a picture of this size can plausibly need.
inline std::uint64_t plausibleBytes(DeclaredSize size) {
  const std::uint64_t pixels = std::uint64_t{size.width} * size.height;
  return multiplyAdd(pixels, kMaxFileBytesPerPixel, kMetadataAllowance).value_or(kUnbounded);
}

inline std::optional<DeclaredSize> nonEmpty(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return std::nullopt;
  return DeclaredSize{width, height};
}

// Where a walk that needed more bytes than it may read ran out: at the end of the file, or at its
// limit with more of the file beyond.
inline StructureFault ranOut(std::uint64_t limit, std::size_t size) {
  return limit < size ? StructureFault::Oversized : StructureFault::Damaged;
}

std::optional<DeclaredSize> jpegDeclaredSize(Bytes data);
Picture jpegPicture(Bytes data, DeclaredSize declared);

std::optional<DeclaredSize> pngDeclaredSize(Bytes data);
Picture pngPicture(Bytes data, DeclaredSize declared);

std::optional<DeclaredSize> bmpDeclaredSize(Bytes data);
Picture bmpPicture(Bytes data);

std::optional<DeclaredSize> gifDeclaredSize(Bytes data);
Picture gifPicture(Bytes data, DeclaredSize declared);

std::optional<DeclaredSize> webpDeclaredSize(Bytes data);
Picture webpPicture(Bytes data, DeclaredSize declared);

std::optional<DeclaredSize> tiffDeclaredSize(Bytes data);
Picture tiffPicture(Bytes data);

}  // namespace drawlume::formats
