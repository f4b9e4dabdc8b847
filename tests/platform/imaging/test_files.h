#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <opencv2/core.hpp>

namespace drawlume::test {

using Bytes = std::vector<std::byte>;

// A BGRA picture as a QImage (a copy, ARGB32, which has the same bytes).
QImage qImageOf(const cv::Mat& bgra);
// What Qt's writer makes of `image` in `format` ("jpeg", "png", ...); quality -1 is Qt's default.
Bytes encodeWithQt(const QImage& image, const char* format, int quality = -1);

// `jpeg` with one more marker segment, placed right after SOI.
Bytes withJpegSegment(const Bytes& jpeg, unsigned marker, const Bytes& payload);
// An APP1 payload: EXIF holding only the orientation tag.
Bytes exifOrientation(int tag);
// A PNG whose chunks are all intact but whose header declares `width` × `height` RGB pixels and
// whose image data is empty.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height);

Bytes bytesOf(std::string_view text);
Bytes fixture(std::string_view name);
Bytes readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const Bytes& bytes);

// A fresh empty folder, removed with everything in it at the end of the scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // Names of the files in the folder, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

}  // namespace drawlume::test
