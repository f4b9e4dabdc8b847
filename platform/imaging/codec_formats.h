#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace drawlume {

// The file formats the decoder opens. Anything else is refused, whatever plugins Qt has.
enum class FileFormat { Jpeg, Png, WebP, Tiff, Gif, Bmp };

// How many leading bytes tell every format apart.
inline constexpr std::size_t kFileSignatureBytes = 12;

// The format a file's first bytes announce; none if they announce no format we open.
std::optional<FileFormat> sniffFileFormat(std::span<const std::byte> head);

// The name QImageReader knows the format by.
const char* qtFormatName(FileFormat format);

}  // namespace drawlume
