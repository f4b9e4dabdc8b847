#include "platform/imaging/codec.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include <QColorSpace>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

#include "platform/imaging/codec_formats.h"
#include "platform/imaging/codec_integrity.h"
#include "platform/imaging/codec_qt.h"
#include "platform/imaging/file_read.h"

namespace drawlume {

// QImage's 32-bit formats hold 0xAARRGGBB words; on a little-endian machine that is B, G, R, A in
// memory, the layout of a Bitmap.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr const char* kCorrupt = "file is truncated or corrupt";
constexpr const char* kNotAnImage = "not an image file";

// Qt's transformation flags read from an EXIF tag, back to the tag (index: the flag bits, mirror 1,
// flip 2, rotate 90 4).
constexpr Orientation kOrientationForTransformation[] = {
    Orientation::Up,             // None
    Orientation::UpMirrored,     // Mirror
    Orientation::DownMirrored,   // Flip
    Orientation::Down,           // Rotate180 = Mirror | Flip
    Orientation::Right,          // Rotate90
    Orientation::RightMirrored,  // MirrorAndRotate90
    Orientation::LeftMirrored,   // FlipAndRotate90
    Orientation::Left,           // Rotate270
};

Orientation orientationOf(QImageIOHandler::Transformations transformation) {
  return kOrientationForTransformation[transformation.toInt() & 7];
}

std::string tooLarge(QSize size) {
  const double megapixels = double(size.width()) * double(size.height()) / 1e6;
  return "image is " + std::to_string(size.width()) + " × " + std::to_string(size.height()) +
         " pixels (" + std::to_string(static_cast<long long>(std::ceil(megapixels))) +
         " megapixels); the limit is " + std::to_string(kMaxDecodeMegapixels) + " megapixels";
}

// Turns whatever the decoder produced into 8-bit sRGB, in place where Qt can.
void reduceToSrgb8(QImage& image) {
  const QImage::Format eightBit =
      image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  const QColorSpace srgb(QColorSpace::SRgb);
  bool needsColourConversion = image.colorSpace().isValid() && image.colorSpace() != srgb;
  if (needsColourConversion && image.depth() > 32) {
    // Convert wide sources before dropping their extra bits.
    image.convertToColorSpace(srgb);
    needsColourConversion = false;
  }
  if (image.format() != eightBit) image.convertTo(eightBit);
  if (needsColourConversion) image.convertToColorSpace(srgb);
}

bool allOpaque(const cv::Mat& bgra) {
  cv::Mat alpha;
  cv::extractChannel(bgra, alpha, 3);
  double minAlpha = 0;
  cv::minMaxLoc(alpha, &minAlpha);
  return minAlpha >= 255;
}

}  // namespace

std::expected<ImagePtr, std::string> decodeImageData(std::span<const std::byte> data) {
  if (data.empty()) return std::unexpected("file is empty");
  const auto format = sniffFileFormat(data);
  if (!format) return std::unexpected(kNotAnImage);
  if (!isStructurallyComplete(*format, data)) return std::unexpected(kCorrupt);

  prepareImageIo();
  ByteSpanDevice device(data);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, qtFormatName(*format));
  reader.setAutoTransform(false);

  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return std::unexpected(kCorrupt);
  if (std::int64_t(size.width()) * size.height() > std::int64_t(kMaxDecodeMegapixels) * 1'000'000) {
    return std::unexpected(tooLarge(size));
  }
  const Orientation orientation = orientationOf(reader.transformation());

  // When the decoder's own format is already 8-bit BGRA it writes straight into the bitmap's
  // memory, so a large photo is held once rather than twice.
  cv::Mat pixels(size.height(), size.width(), CV_8UC4);
  QImage image;
  const QImage::Format nativeFormat = reader.imageFormat();
  if (nativeFormat == QImage::Format_RGB32 || nativeFormat == QImage::Format_ARGB32) {
    image = QImage(pixels.data, pixels.cols, pixels.rows, static_cast<qsizetype>(pixels.step),
                   nativeFormat);
  }
  if (!reader.read(&image) || image.size() != size) return std::unexpected(kCorrupt);
  reduceToSrgb8(image);
  if (image.constBits() != pixels.data) {
    cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(),
            static_cast<std::size_t>(image.bytesPerLine()))
        .copyTo(pixels);
  }
  const bool opaque = !image.hasAlphaChannel() || allOpaque(pixels);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(pixels), opaque),
                                       1.0, orientation);
}

std::expected<ImagePtr, std::string> decodeImageFile(const std::filesystem::path& file) {
  const auto contents = FileContents::read(file);
  if (!contents) return std::unexpected(contents.error());
  return decodeImageData(contents->bytes());
}

}  // namespace drawlume
