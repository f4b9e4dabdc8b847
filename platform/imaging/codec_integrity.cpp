/*
 * Routes a file's bytes to the parser of its format: declaredSize yields the size in the header,
 * and pictureBytes takes that size to check the structure and find the picture's bytes.
 */
#include "platform/imaging/codec_integrity.h"

#include "platform/imaging/formats/structure.h"

namespace drawlume {

std::optional<DeclaredSize> declaredSize(FileFormat format, std::span<const std::byte> data) {
  switch (format) {
    case FileFormat::Jpeg:
      return formats::jpegDeclaredSize(data);
    case FileFormat::Png:
      return formats::pngDeclaredSize(data);
    case FileFormat::Bmp:
      return formats::bmpDeclaredSize(data);
    case FileFormat::Gif:
      return formats::gifDeclaredSize(data);
    case FileFormat::WebP:
      return formats::webpDeclaredSize(data);
    case FileFormat::Tiff:
      return formats::tiffDeclaredSize(data);
  }
  // Reached only when `format` matches no case. Without a default label, a compiler can warn here
  // when a new enumerator lacks its case.
  return std::nullopt;
}

std::expected<std::span<const std::byte>, StructureFault> pictureBytes(
    FileFormat format, std::span<const std::byte> data, DeclaredSize declared) {
  switch (format) {
    case FileFormat::Jpeg:
      return formats::jpegPicture(data, declared);
    case FileFormat::Png:
      return formats::pngPicture(data, declared);
    // BMP needs no declared size: its check reads the header again and works out the end of the
    // rows.
    case FileFormat::Bmp:
      return formats::bmpPicture(data);
    case FileFormat::Gif:
      return formats::gifPicture(data, declared);
    case FileFormat::WebP:
      return formats::webpPicture(data, declared);
    case FileFormat::Tiff:
      return formats::tiffPicture(data);
  }
  return std::unexpected(StructureFault::Damaged);
}

}  // namespace drawlume
