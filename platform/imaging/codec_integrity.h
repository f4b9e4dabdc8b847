#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "platform/imaging/codec_formats.h"

namespace drawlume {

// A picture's size as its file's header declares it.
struct DeclaredSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size a file's header declares, read from the header alone and never from the pixel data:
// for JPEG the marker segments up to the frame header, for PNG its IHDR chunk, for GIF the logical
// screen, for BMP the info header, for WebP its first chunk, for TIFF the first directory. None
// when the header is damaged or declares no pixels.
std::optional<DeclaredSize> declaredSize(FileFormat format, std::span<const std::byte> data);

enum class StructureFault {
  Damaged,    // the file visibly ends early or is damaged
  Oversized,  // the file runs on far beyond what a picture of its declared size could need
};

// The leading part of `data` that holds the picture: up to JPEG's end-of-image marker, PNG's IEND
// chunk or the length in WebP's RIFF header, and all of it for the other formats.
//
// Damaged is a JPEG without its end-of-image marker, a PNG whose chunks do not run intact (lengths
// and checksums) to IEND, a BMP shorter than its pixel rows, a GIF whose first frame's blocks or
// coded pixels stop short, a TIFF whose strips or tiles run past the end: the decoders would
// otherwise hand back a partly grey picture or print their complaints to stderr. WebP is left to
// its decoder, which fails cleanly on its own.
//
// No check reads further than a picture of the `declared` size could need, so a huge file posing
// as a small picture costs a short look, not a read of all of it (Oversized).
std::expected<std::span<const std::byte>, StructureFault> pictureBytes(
    FileFormat format, std::span<const std::byte> data, DeclaredSize declared);

}  // namespace drawlume
