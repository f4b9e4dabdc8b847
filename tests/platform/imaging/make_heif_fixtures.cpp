// Writes the HEIC and AVIF test pictures with libheif's own encoders (x265 for HEIC, libaom for
// AVIF) into the folder given:
//   make_heif_fixtures tests/fixtures/images
// Each holds the marked quadrants as they are meant to be seen; a rotated or mirrored one stores
// them turned the other way and says in its irot and imir boxes how to turn them back.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <QByteArray>
#include <QColorSpace>

#include <libheif/heif.h>
#include <opencv2/core.hpp>

#include "platform/imaging/orientation.h"
#include "test_images.h"

namespace drawlume {
namespace {

struct Fixture {
  const char* name;
  heif_compression_format format;
  Orientation orientation;  // how the stored pixels are to be turned to be seen upright
  int bits;
  cv::Mat shown;  // the picture as it is to be seen, BGRA
  QColorSpace profile;  // written as an ICC profile when valid
};

// The orientation that undoes `orientation`: turning by one and then the other gives the picture
// back. The quarter turns undo each other; the mirrorings undo themselves.
Orientation inverse(Orientation orientation) {
  if (orientation == Orientation::Right) return Orientation::Left;
  if (orientation == Orientation::Left) return Orientation::Right;
  return orientation;
}

bool check(const heif_error& error, const char* what) {
  if (error.code == heif_error_Ok) return true;
  std::fprintf(stderr, "make_heif_fixtures: %s: %s\n", what, error.message);
  return false;
}

heif_image* rgbImage(const cv::Mat& bgra, int bits) {
  const bool wide = bits > 8;
  heif_image* image = nullptr;
  if (!check(heif_image_create(bgra.cols, bgra.rows, heif_colorspace_RGB,
                               wide ? heif_chroma_interleaved_RRGGBB_LE
                                    : heif_chroma_interleaved_RGB,
                               &image),
             "create")) {
    return nullptr;
  }
  heif_image_add_plane(image, heif_channel_interleaved, bgra.cols, bgra.rows, bits);
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int top = (1 << bits) - 1;
  for (int y = 0; y < bgra.rows; ++y) {
    for (int x = 0; x < bgra.cols; ++x) {
      const cv::Vec4b pixel = bgra.at<cv::Vec4b>(y, x);
      const int rgb[3] = {pixel[2], pixel[1], pixel[0]};
      for (int c = 0; c < 3; ++c) {
        const int value = (rgb[c] * top + 127) / 255;
        if (wide) {
          auto* row = reinterpret_cast<std::uint16_t*>(plane + std::ptrdiff_t{stride} * y);
          row[x * 3 + c] = static_cast<std::uint16_t>(value);
        } else {
          plane[std::ptrdiff_t{stride} * y + x * 3 + c] = static_cast<std::uint8_t>(value);
        }
      }
    }
  }
  return image;
}

bool write(const Fixture& fixture, const std::filesystem::path& folder) {
  const cv::Mat stored = applyOrientation(fixture.shown, inverse(fixture.orientation));
  heif_image* image = rgbImage(stored, fixture.bits);
  if (!image) return false;
  if (fixture.profile.isValid()) {
    const QByteArray icc = fixture.profile.iccProfile();
    heif_image_set_raw_color_profile(image, "prof", icc.constData(),
                                     static_cast<std::size_t>(icc.size()));
  }
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  bool written = check(heif_context_get_encoder_for_format(context, fixture.format, &encoder),
                       "encoder");
  if (written) {
    heif_encoder_set_lossy_quality(encoder, 90);
    // 4:2:0 as phones write; deeper samples in 4:2:2, the profile libheif picks for them in
    // libaom. Other choices trip assertions in libaom.
    heif_encoder_set_parameter_string(encoder, "chroma", fixture.bits > 8 ? "422" : "420");
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = static_cast<heif_orientation>(fixture.orientation);
    written = check(heif_context_encode_image(context, image, encoder, options, nullptr), "encode");
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
  }
  if (written) {
    const std::string file = (folder / fixture.name).string();
    written = check(heif_context_write_to_file(context, file.c_str()), "write");
    if (written) std::printf("%s\n", file.c_str());
    std::fflush(stdout);
  }
  heif_context_free(context);
  heif_image_release(image);
  return written;
}

}  // namespace
}  // namespace drawlume

int main(int argc, char** argv) {
  using namespace drawlume;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_heif_fixtures FOLDER\n");
    return 2;
  }
  heif_init(nullptr);
  const cv::Mat marked = test::quadrants(32, 24);
  // sRGB's pure green as Display P3 numbers (from the published primaries), tagged with its
  // profile: decoding must give back pure green.
  const cv::Mat p3Green(16, 16, CV_8UC4, cv::Scalar(76, 251, 117, 255));
  const Fixture fixtures[] = {
      {"quadrants-32x24.heic", heif_compression_HEVC, Orientation::Up, 8, marked, {}},
      {"quadrants-32x24-right.heic", heif_compression_HEVC, Orientation::Right, 8, marked, {}},
      {"quadrants-32x24-left-mirrored.heic", heif_compression_HEVC, Orientation::LeftMirrored, 8,
       marked, {}},
      {"quadrants-32x24.avif", heif_compression_AV1, Orientation::Up, 8, marked, {}},
      {"quadrants-32x24-left.avif", heif_compression_AV1, Orientation::Left, 8, marked, {}},
      {"quadrants-32x24-right-10bit.avif", heif_compression_AV1,
       Orientation::Right, 10, marked, {}},
      {"green-as-display-p3.avif", heif_compression_AV1, Orientation::Up, 8, p3Green,
       QColorSpace(QColorSpace::DisplayP3)},
      {"quadrants-4000x3000.heic", heif_compression_HEVC, Orientation::Up, 8,
       test::quadrants(4000, 3000), {}},
  };
  bool allWritten = true;
  for (const Fixture& fixture : fixtures) {
    allWritten = write(fixture, argv[1]) && allWritten;
  }
  heif_deinit();
  return allWritten ? 0 : 1;
}
