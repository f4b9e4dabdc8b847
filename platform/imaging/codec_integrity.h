#pragma once

#include <cstddef>
#include <span>

#include "platform/imaging/codec_formats.h"

namespace drawlume {

// False when the file visibly ends early or is damaged: a JPEG without its end-of-image marker, a
// PNG whose chunks do not run intact (lengths and checksums) to IEND or whose header declares a
// zero size, a BMP shorter than its pixel rows, a GIF whose first frame stops short. The decoders
// would otherwise hand back a partly grey picture or print their complaints to stderr. WebP and
// TIFF are left to their decoders, which fail cleanly on their own.
bool isStructurallyComplete(FileFormat format, std::span<const std::byte> data);

}  // namespace drawlume
