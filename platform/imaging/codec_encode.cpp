/*
 * Turns an Image into JPEG, PNG or WebP bytes and either publishes them as a file or hands them
 * back in a vector. Both routes run checkEncodable first, which picks a row of the format table by
 * extension, then encodeUpright, which rotates the stored pixels, wraps them in a QImage and has
 * Qt encode them in memory. The file route also checks the destination before encoding and can add
 * carried metadata afterwards. publishFile is reached only with a complete encoding, so a failed
 * encode never gets as far as the destination.
 */
#include "platform/imaging/codec.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <system_error>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include "platform/imaging/codec_qt.h"
#include "platform/imaging/file_write.h"
#include "platform/imaging/orientation.h"

namespace drawlume {

namespace {

struct OutputFormat {
  std::string_view extension;
  const char* qtName;
  const char* displayName;
  int maxSide;  // 0: no limit below what memory allows
  // Decides whether the caller's quality reaches the writer; its range is checked for every format
  // regardless.
  bool lossy;
  bool keepsAlpha;
};

// Extensions must be lower case here, since a lookup lowers only the file's side of the
// comparison.
constexpr OutputFormat kOutputFormats[] = {
    {".jpg", "jpeg", "JPEG", 65535, true, false},
    {".jpeg", "jpeg", "JPEG", 65535, true, false},
    {".png", "png", "PNG", 0, false, true},
    {".webp", "webp", "WebP", 16383, true, true},
};

// Same extensions in the same order as the public list, so a format added to just one of them
// stops the build.
static_assert(std::ranges::equal(kOutputFormats, kEncodableExtensions, {},
                                 &OutputFormat::extension));

// Changes only A to Z, whatever the locale, so bytes of non-ASCII characters pass through
// unaltered.
std::string asciiLowerCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

const OutputFormat* outputFormatFor(const std::filesystem::path& file) {
  const std::string extension = asciiLowerCase(file.extension().string());
  // "photo.JPG" is looked up as ".jpg" and finds the first row; a name without an extension gives
  // an empty string, which matches no row and ends as null.
  const auto found = std::ranges::find(kOutputFormats, extension, &OutputFormat::extension);
  return found == std::ranges::end(kOutputFormats) ? nullptr : &*found;
}

// The upright pixels as the format will store them; `upright` must outlive the result.
QImage toQImage(const cv::Mat& upright, bool opaque, const OutputFormat& format) {
  // Borrows the pixels without copying. The step is passed because rows may be longer than width
  // times 4 bytes, and RGB32 makes Qt ignore the fourth byte.
  const QImage view(static_cast<const uchar*>(upright.data), upright.cols, upright.rows,
                    static_cast<qsizetype>(upright.step),
                    opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  if (opaque || format.keepsAlpha) return view;
  // The format cannot store alpha, so the picture is blended over white. The fill has to come
  // first, as a new QImage's pixels are uninitialised.
  QImage paper(view.size(), QImage::Format_RGB32);
  paper.fill(Qt::white);
  // The temporary painter is destroyed at the end of this statement, so painting has finished
  // before the paper is returned.
  QPainter(&paper).drawImage(0, 0, view);
  return paper;
}

std::expected<QByteArray, std::string> encodeToMemory(const QImage& image,
                                                      const OutputFormat& format, int quality) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format.qtName);
  // Qt's PNG writer would take quality as compression effort, not fidelity, so lossless output
  // keeps the default.
  if (format.lossy) writer.setQuality(quality);
  if (!writer.write(image)) {
    return std::unexpected("cannot encode the image: " + writer.errorString().toStdString());
  }
  return encoded;
}

// The checks that come before any pixel is touched: the format named by `extension`, the quality,
// the size the format allows.
std::expected<const OutputFormat*, std::string> checkEncodable(const Image& image,
                                                               std::string_view extension,
                                                               int quality) {
  // A stem is needed because a path of just ".png" counts as a name with no extension. "png"
  // without its dot becomes "imagepng" and is refused.
  const OutputFormat* format = outputFormatFor(std::filesystem::path("image").concat(extension));
  if (format == nullptr) {
    if (extension.empty()) return std::unexpected("no file extension to choose a format by");
    return std::unexpected("unsupported output format '" + std::string(extension) + "'");
  }
  if (quality < kMinEncodeQuality || quality > kMaxEncodeQuality) {
    return std::unexpected("quality " + std::to_string(quality) + " is outside " +
                           std::to_string(kMinEncodeQuality) + "…" +
                           std::to_string(kMaxEncodeQuality));
  }
  // Stored sides will do, since a quarter turn swaps them without changing the longest. A side of
  // 16384 is refused for WebP but allowed for JPEG.
  const int longestSide = std::max(image.storedWidth(), image.storedHeight());
  if (format->maxSide > 0 && longestSide > format->maxSide) {
    return std::unexpected(std::string(format->displayName) + " images can be at most " +
                           std::to_string(format->maxSide) + " pixels on a side");
  }
  return format;
}

// The upright pixels encoded in `format`.
std::expected<QByteArray, std::string> encodeUpright(const Image& image, const OutputFormat& format,
                                                     int quality) {
  const cv::Mat stored = image.storedPixels();
  if (stored.empty()) return std::unexpected("the image's pixels cannot be read");
  // Kept in a named local because the QImage made from it may point into its memory until encoding
  // ends.
  const cv::Mat upright = applyOrientation(stored, image.orientation());
  prepareImageIo();
  return encodeToMemory(toQImage(upright, image.isOpaque(), format), format, quality);
}

}  // namespace

bool hasEncodableExtension(const std::filesystem::path& file) {
  return outputFormatFor(file) != nullptr;
}

std::expected<void, std::string> encodeImageFile(const Image& image,
                                                 const std::filesystem::path& file, int quality,
                                                 ExistingFile existing,
                                                 const CarriedMetadata& carried) {
  const auto format = checkEncodable(image, file.extension().string(), quality);
  if (!format) return std::unexpected(format.error());
  std::error_code error;
  // A bare "a.png" has an empty parent path, which is_directory would not accept as the current
  // folder.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (!std::filesystem::is_directory(folder, error)) {
    return std::unexpected("the folder does not exist");
  }
  if (std::filesystem::is_directory(file, error)) return std::unexpected("is a folder");
  const auto encoded = encodeUpright(image, **format, quality);
  if (!encoded) return std::unexpected(encoded.error());
  const auto bytes = std::as_bytes(std::span(encoded->constData(), std::size_t(encoded->size())));
  if (!carried.metadata.empty()) {
    // If no tagged copy comes back, the picture is still published below, without the metadata.
    if (const auto tagged = withPhotoMetadata(bytes, carried.metadata, carried.kept)) {
      return publishFile(file, *tagged, existing);
    }
  }
  return publishFile(file, bytes, existing);
}

std::expected<std::vector<std::byte>, std::string> encodeImageData(const Image& image,
                                                                   std::string_view extension,
                                                                   int quality) {
  const auto format = checkEncodable(image, extension, quality);
  if (!format) return std::unexpected(format.error());
  const auto encoded = encodeUpright(image, **format, quality);
  if (!encoded) return std::unexpected(encoded.error());
  const auto bytes = std::as_bytes(std::span(encoded->constData(), std::size_t(encoded->size())));
  // Copied out because the span points into the QByteArray, which is destroyed on return.
  return std::vector<std::byte>(bytes.begin(), bytes.end());
}

}  // namespace drawlume
