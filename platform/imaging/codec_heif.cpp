#include "platform/imaging/codec_heif.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include <QByteArray>
#include <QColorSpace>
#include <QPointF>

#include <libheif/heif.h>

#include "platform/imaging/codec_limits.h"

namespace drawlume {

namespace {

using namespace std::string_view_literals;

constexpr const char* kUnsupported = "this HEIF or AVIF file uses a feature that is not supported";

// Major brands of HEIF image files: HEVC-coded (heic, heix and their sequences), AV1-coded (avif,
// avis) and the general image brands (mif1, msf1) under which either may come.
constexpr std::string_view kBrands[] = {"heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv,
                                        "hevx"sv, "hevm"sv, "hevs"sv, "mif1"sv, "msf1"sv,
                                        "avif"sv, "avis"sv};

struct ContextFree {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
struct NclxFree {
  void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};

std::string_view textAt(std::span<const std::byte> bytes, std::size_t offset, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes.data()) + offset, size};
}

std::string failure(const heif_error& error) {
  switch (error.code) {
    case heif_error_Unsupported_feature:
    case heif_error_Unsupported_filetype:
      return kUnsupported;
    case heif_error_Memory_allocation_error:
      return "not enough memory to decode the picture";
    default:
      return kCorruptFile;
  }
}

// The colour space the file's nclx box names: its primaries with the named transfer curve. The
// curves Qt cannot express (PQ, HLG and the logarithmic ones) are taken as sRGB's, which keeps
// their pictures recognisable rather than right. None when it is sRGB already.
QColorSpace nclxColourSpace(const heif_color_profile_nclx& nclx) {
  const bool srgbPrimaries = nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                             nclx.color_primaries == heif_color_primaries_unspecified;
  QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
  float gamma = 0.0f;
  switch (nclx.transfer_characteristics) {
    case heif_transfer_characteristic_linear:
      transfer = QColorSpace::TransferFunction::Linear;
      break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
      transfer = QColorSpace::TransferFunction::Gamma;
      gamma = 2.2f;
      break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
      transfer = QColorSpace::TransferFunction::Gamma;
      gamma = 2.8f;
      break;
    default:
      break;
  }
  if (srgbPrimaries && transfer == QColorSpace::TransferFunction::SRgb) return {};
  if (srgbPrimaries) return QColorSpace(QColorSpace::Primaries::SRgb, transfer, gamma);
  return QColorSpace(QPointF(nclx.color_primary_white_x, nclx.color_primary_white_y),
                     QPointF(nclx.color_primary_red_x, nclx.color_primary_red_y),
                     QPointF(nclx.color_primary_green_x, nclx.color_primary_green_y),
                     QPointF(nclx.color_primary_blue_x, nclx.color_primary_blue_y), transfer,
                     gamma);
}

// The profile the picture's colours are stated in: an ICC profile when the file has one, else
// its nclx description. Invalid (meaning sRGB) when there is neither or it cannot be read.
QColorSpace colourSpaceOf(const heif_image_handle* handle) {
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
  if (type == heif_color_profile_type_rICC || type == heif_color_profile_type_prof) {
    QByteArray icc(static_cast<qsizetype>(heif_image_handle_get_raw_color_profile_size(handle)),
                   Qt::Uninitialized);
    if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok) {
      return {};
    }
    return QColorSpace::fromIccProfile(icc);
  }
  heif_color_profile_nclx* nclx = nullptr;
  const heif_error read = heif_image_handle_get_nclx_color_profile(handle, &nclx);
  // A description with values libheif cannot state is handed over along with the error.
  const std::unique_ptr<heif_color_profile_nclx, NclxFree> owned(nclx);
  if (read.code != heif_error_Ok || !owned) return {};
  return nclxColourSpace(*owned);
}

// Copies 8-bit interleaved RGB or RGBA rows into a picture of Qt's.
QImage eightBitImage(const std::uint8_t* plane, int stride, int width, int height, bool alpha,
                     bool premultiplied) {
  const QImage::Format format = !alpha          ? QImage::Format_RGB888
                                : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                : QImage::Format_RGBA8888;
  return QImage(plane, width, height, stride, format).copy();
}

// Widens samples of `bits` bits held in 16-bit little-endian words to Qt's 16-bit RGBA.
QImage wideImage(const std::uint8_t* plane, int stride, int width, int height, bool alpha,
                 bool premultiplied, int bits) {
  const QImage::Format format = !alpha          ? QImage::Format_RGBX64
                                : premultiplied ? QImage::Format_RGBA64_Premultiplied
                                                : QImage::Format_RGBA64;
  QImage image(width, height, format);
  if (image.isNull()) return image;
  const std::uint32_t top = (1u << bits) - 1;
  const int channels = alpha ? 4 : 3;
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const std::uint16_t*>(plane + std::ptrdiff_t{stride} * y);
    auto* out = reinterpret_cast<std::uint16_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const std::uint32_t value = c < channels ? std::min<std::uint32_t>(in[c], top) : top;
        out[c] = static_cast<std::uint16_t>((value * 65535u + top / 2) / top);
      }
      in += channels;
      out += 4;
    }
  }
  return image;
}

// Why a file libheif refused to read was refused. libheif refuses on its own any picture with a
// side over 32768 pixels, calling that an allocation failure; the user is told instead of the
// size the file declares, as for every other format, when it is beyond the decoder's limit. To
// learn it, the file is read again without libheif's limit, only as far as its headers: nothing
// is decoded.
std::string readFailure(std::span<const std::byte> data, const heif_error& error) {
  if (error.subcode != heif_suberror_Security_limit_exceeded) return failure(error);
  const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) return failure(error);
  heif_context_set_maximum_image_size_limit(context.get(), std::numeric_limits<int>::max());
  heif_image_handle* primary = nullptr;
  if (heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr)
              .code != heif_error_Ok ||
      heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) {
    return failure(error);
  }
  const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
  const int width = heif_image_handle_get_width(handle.get());
  const int height = heif_image_handle_get_height(handle.get());
  if (width > 0 && height > 0 && beyondDecodeLimit(std::uint64_t(width), std::uint64_t(height))) {
    return tooLargeToDecode(std::uint64_t(width), std::uint64_t(height));
  }
  return failure(error);
}

}  // namespace

bool isHeifContainer(std::span<const std::byte> head) {
  if (head.size() < 12 || textAt(head, 4, 4) != "ftyp"sv) return false;
  return std::ranges::find(kBrands, textAt(head, 8, 4)) != std::end(kBrands);
}

std::expected<QImage, std::string> decodeHeif(std::span<const std::byte> data) {
  // Registers the decoders built into libheif; counted, and never undone, as it is shared.
  static const bool initialised = [] { return heif_init(nullptr).code == heif_error_Ok; }();
  if (!initialised) return std::unexpected(kUnsupported);

  const std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) return std::unexpected("not enough memory to decode the picture");
  heif_error error = heif_context_read_from_memory_without_copy(context.get(), data.data(),
                                                                 data.size(), nullptr);
  if (error.code != heif_error_Ok) return std::unexpected(readFailure(data, error));
  heif_image_handle* primary = nullptr;
  error = heif_context_get_primary_image_handle(context.get(), &primary);
  if (error.code != heif_error_Ok) return std::unexpected(failure(error));
  const std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);

  // The size as shown, after rotation and crop: what is decoded and what the limit is about.
  const int width = heif_image_handle_get_width(handle.get());
  const int height = heif_image_handle_get_height(handle.get());
  if (width <= 0 || height <= 0) return std::unexpected(kCorruptFile);
  if (beyondDecodeLimit(std::uint64_t(width), std::uint64_t(height))) {
    return std::unexpected(tooLargeToDecode(std::uint64_t(width), std::uint64_t(height)));
  }
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle.get()) != 0;
  const bool wide = heif_image_handle_get_luma_bits_per_pixel(handle.get()) > 8;
  const heif_chroma chroma =
      wide ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
           : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);

  const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  if (!options) return std::unexpected("not enough memory to decode the picture");
  // A damaged file fails rather than giving a partly decoded picture.
  options->strict_decoding = 1;
  // AV1 through libaom rather than dav1d, which leaks on some damaged files (found by fuzzing);
  // HEVC pictures, for which no decoder has this name, keep theirs.
  options->decoder_id = "aom";
  heif_image* decodedImage = nullptr;
  error = heif_decode_image(handle.get(), &decodedImage, heif_colorspace_RGB, chroma,
                            options.get());
  if (error.code != heif_error_Ok) return std::unexpected(failure(error));
  const std::unique_ptr<heif_image, ImageRelease> decoded(decodedImage);

  int stride = 0;
  const std::uint8_t* plane =
      heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
  if (!plane || heif_image_get_width(decoded.get(), heif_channel_interleaved) != width ||
      heif_image_get_height(decoded.get(), heif_channel_interleaved) != height) {
    return std::unexpected(kCorruptFile);
  }
  const int bits = heif_image_get_bits_per_pixel_range(decoded.get(), heif_channel_interleaved);
  QImage image = wide && bits > 8 && bits <= 16
                     ? wideImage(plane, stride, width, height, alpha, premultiplied, bits)
                     : eightBitImage(plane, stride, width, height, alpha, premultiplied);
  if (image.isNull()) return std::unexpected("not enough memory to decode the picture");
  if (const QColorSpace space = colourSpaceOf(handle.get()); space.isValid()) {
    image.setColorSpace(space);
  }
  return image;
}

}  // namespace drawlume
