#include "platform/imaging/codec.h"

#include <algorithm>
#include <bit>

#include <QColorSpace>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

#include "platform/imaging/codec_formats.h"
#include "platform/imaging/codec_heif.h"
#include "platform/imaging/codec_integrity.h"
#include "platform/imaging/codec_limits.h"
#include "platform/imaging/codec_png_colour.h"
#include "platform/imaging/codec_qt.h"
#include "platform/imaging/file_read.h"

namespace drawlume {

// QImage's 32-bit formats hold 0xAARRGGBB words; on a little-endian machine that is B, G, R, A in
// memory, the layout of a Bitmap.
static_assert(std::endian::native == std::endian::little);

namespace {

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

std::string structureError(StructureFault fault, DeclaredSize declared) {
  if (fault == StructureFault::Damaged) return kCorruptFile;
  return "file is far larger than a " + pictureSizeText(declared.width, declared.height) +
         " picture needs";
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

// Read in place: a copy of the alpha plane would be one more allocation at the peak.
bool allOpaque(const cv::Mat& bgra) {
  for (int y = 0; y < bgra.rows; ++y) {
    const cv::Vec4b* row = bgra.ptr<cv::Vec4b>(y);
    for (int x = 0; x < bgra.cols; ++x) {
      if (row[x][3] != 255) return false;
    }
  }
  return true;
}

void copyRows(const QImage& eightBit, cv::Mat pixels) {
  cv::Mat(eightBit.height(), eightBit.width(), CV_8UC4, const_cast<uchar*>(eightBit.constBits()),
          static_cast<std::size_t>(eightBit.bytesPerLine()))
      .copyTo(pixels);
}

// Rows converted at a time when the decoder's picture is not 8-bit BGRA already.
constexpr std::size_t kBandBytes = std::size_t{4} << 20;

// The decoded picture as an image: 8-bit sRGB BGRA in `pixels`, which the decoder may already
// have written straight into. Otherwise a picture of more bits per pixel is reduced in its own
// memory first, and one of fewer converted into `pixels` a band of rows at a time: either way no
// whole converted copy is made beside the two.
ImagePtr finishDecoding(QImage image, cv::Mat pixels, Orientation orientation) {
  const bool alpha = image.hasAlphaChannel();
  if (image.constBits() == pixels.data || image.depth() > 32) {
    reduceToSrgb8(image);
    if (image.constBits() != pixels.data) copyRows(image, pixels);
  } else {
    const int bandRows =
        std::max(1, static_cast<int>(kBandBytes / (std::size_t(image.width()) * 4)));
    for (int top = 0; top < image.height(); top += bandRows) {
      QImage band = image.copy(0, top, image.width(), std::min(bandRows, image.height() - top));
      reduceToSrgb8(band);
      copyRows(band, pixels.rowRange(top, top + band.height()));
    }
  }
  image = QImage();
  const bool opaque = !alpha || allOpaque(pixels);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(pixels), opaque),
                                       1.0, orientation);
}

}  // namespace

std::expected<ImagePtr, std::string> decodeImageData(std::span<const std::byte> data) {
  if (data.empty()) return std::unexpected("file is empty");
  if (isHeifContainer(data)) {
    // libheif applies the file's rotation, mirroring and crop, so the pixels come out upright.
    auto image = decodeHeif(data);
    if (!image) return std::unexpected(image.error());
    cv::Mat pixels(image->height(), image->width(), CV_8UC4);
    return finishDecoding(std::move(*image), std::move(pixels), Orientation::Up);
  }
  const auto format = sniffFileFormat(data);
  if (!format) return std::unexpected(kNotAnImage);
  // Size and structure are checked from the header on, before any decoder sees the file, and no
  // further than the declared picture could need: a huge file posing as a photo costs a short look.
  const auto declared = declaredSize(*format, data);
  if (!declared) return std::unexpected(kCorruptFile);
  if (beyondDecodeLimit(declared->width, declared->height)) {
    return std::unexpected(tooLargeToDecode(declared->width, declared->height));
  }
  const auto picture = pictureBytes(*format, data, *declared);
  if (!picture) return std::unexpected(structureError(picture.error(), *declared));

  prepareImageIo();
  ByteSpanDevice device(*picture);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, qtFormatName(*format));
  reader.setAutoTransform(false);

  // The decoder's own reading of the size is what it allocates by.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return std::unexpected(kCorruptFile);
  if (beyondDecodeLimit(size.width(), size.height())) {
    return std::unexpected(tooLargeToDecode(size.width(), size.height()));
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
  if (!reader.read(&image) || image.size() != size) return std::unexpected(kCorruptFile);
  if (*format == FileFormat::Png && pngMeansSrgbByGamma(*picture)) {
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));  // its numbers are sRGB already
  }
  return finishDecoding(std::move(image), std::move(pixels), orientation);
}

std::expected<ImagePtr, std::string> decodeImageFile(const std::filesystem::path& file) {
  const auto contents = FileContents::read(file);
  if (!contents) return std::unexpected(contents.error());
  return decodeImageContents(*contents);
}

std::expected<ImagePtr, std::string> decodeImageContents(const FileContents& contents) {
  auto decoded = decodeImageData(contents.bytes());
  // Whatever the decoder made of the zeros it was given instead, it is not the file.
  if (contents.changedWhileRead()) return std::unexpected(kFileChangedWhileRead);
  return decoded;
}

}  // namespace drawlume
