#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <opencv2/core.hpp>

#include "tests/support/temporary_folder.h"

namespace drawlume::test {

using testing::TemporaryFolder;

using Bytes = std::vector<std::byte>;

// A BGRA picture as a QImage (a copy, ARGB32, which has the same bytes).
QImage qImageOf(const cv::Mat& bgra);
// What Qt's writer makes of `image` in `format` ("jpeg", "png", ...); quality -1 is Qt's default.
Bytes encodeWithQt(const QImage& image, const char* format, int quality = -1);

// `jpeg` with one more marker segment, placed right after SOI.
Bytes withJpegSegment(const Bytes& jpeg, unsigned marker, const Bytes& payload);
// `jpeg`'s marker segments up to and including its first scan header, without the scan's data.
Bytes jpegHeaders(const Bytes& jpeg);
// An APP1 payload: EXIF holding only the orientation tag.
Bytes exifOrientation(int tag);
// A PNG whose chunks are all intact but whose header declares `width` × `height` RGB pixels and
// whose image data is empty.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height);

struct PngChunk {
  std::string type;
  Bytes data;
};
// A 256 × 1 RGB PNG whose pixels run from 0 to 255, the same in every channel, with `chunks`
// placed between IHDR and the image data.
Bytes pngRamp(const std::vector<PngChunk>& chunks);
Bytes bigEndian32(std::uint32_t value);

Bytes bytesOf(std::string_view text);
Bytes fixture(std::string_view name);
Bytes readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const Bytes& bytes);

}  // namespace drawlume::test
