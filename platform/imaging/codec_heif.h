#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

#include <QImage>

namespace drawlume {

// True when the bytes open an ISO media file whose brand names a HEIF or AVIF picture (phones'
// HEIC among them).
bool isHeifContainer(std::span<const std::byte> head);

// The primary picture of a HEIC, HEIF or AVIF file, through libheif: upright and cropped as the
// file says (its rotation, mirroring and clean aperture applied), RGB(A) at 8 bits or, for deeper
// sources, at 16, tagged with the file's colour space (an ICC profile, or the primaries and
// transfer curve it names) for the caller to convert. Pictures beyond the decode limit are refused
// from their declared size before any pixel is decoded. Errors are one short reason.
std::expected<QImage, std::string> decodeHeif(std::span<const std::byte> data);

}  // namespace drawlume
