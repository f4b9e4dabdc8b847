#include "platform/imaging/codec.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <QColorSpace>
#include <QImage>
#include <zlib.h>

#include "test_files.h"
#include "test_images.h"
#include "test_names.h"

namespace drawlume {
namespace {

using test::byName;
using test::Bytes;
using test::Corners;
using test::PrintTo;

Bytes quadrantsAs(const char* format, int width = 64, int height = 48) {
  return test::encodeWithQt(test::qImageOf(test::quadrants(width, height)), format, 95);
}

Bytes cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

Bytes half(const Bytes& bytes) { return cut(bytes, bytes.size() / 2); }

// The fixture GIF with only the first `kept` bytes of its first frame's coded pixels, its blocks
// properly ended: nothing but counting the pixels the codes make shows that some are missing.
Bytes gifWithFrameDataCutTo(std::size_t kept) {
  constexpr std::size_t kFirstBlock = 0x3F;  // the length byte of the first frame's one sub-block
  const Bytes gif = test::fixture("animated-red-then-blue.gif");
  Bytes out(gif.begin(), gif.begin() + kFirstBlock);
  out.push_back(static_cast<std::byte>(kept));
  out.insert(out.end(), gif.begin() + kFirstBlock + 1, gif.begin() + kFirstBlock + 1 + kept);
  out.push_back(std::byte{0});     // end of the frame's blocks
  out.push_back(std::byte{0x3B});  // trailer
  return out;
}

// An uncompressed 16-bit RGB TIFF of one grey, its samples in three planes of one strip each and
// its directory ahead of them, as many writers lay it out (Qt's writer puts it after the pixels).
// Cut anywhere past its first plane, the file still says how much there should be, yet Qt's
// reader, which reads only that plane, takes it as whole.
Bytes tiff16(std::uint16_t width, std::uint16_t height, std::uint16_t grey) {
  constexpr std::uint32_t kDirectory = 8;
  constexpr std::uint32_t kEntries = 10;
  constexpr std::uint32_t kBitsAt = kDirectory + 2 + kEntries * 12 + 4;
  constexpr std::uint32_t kOffsetsAt = kBitsAt + 3 * 2;
  constexpr std::uint32_t kLengthsAt = kOffsetsAt + 3 * 4;
  constexpr std::uint32_t kPlanesAt = kLengthsAt + 3 * 4;
  const std::uint32_t planeBytes = std::uint32_t{width} * height * 2;
  Bytes out;
  const auto put16 = [&](std::uint32_t value) {
    out.push_back(static_cast<std::byte>(value & 0xFF));
    out.push_back(static_cast<std::byte>(value >> 8 & 0xFF));
  };
  const auto put32 = [&](std::uint32_t value) {
    put16(value & 0xFFFF);
    put16(value >> 16);
  };
  const auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count,
                         std::uint32_t value) {
    put16(tag);
    put16(type);
    put32(count);
    if (type == 3 && count == 1) {
      put16(value);
      put16(0);
    } else {
      put32(value);
    }
  };
  put16('I' | 'I' << 8);
  put16(42);
  put32(kDirectory);
  put16(kEntries);
  entry(256, 3, 1, width);
  entry(257, 3, 1, height);
  entry(258, 3, 3, kBitsAt);  // 16 bits in each of the three samples
  entry(259, 3, 1, 1);        // uncompressed
  entry(262, 3, 1, 2);        // RGB
  entry(273, 4, 3, kOffsetsAt);
  entry(277, 3, 1, 3);  // samples per pixel
  entry(278, 3, 1, height);
  entry(279, 4, 3, kLengthsAt);
  entry(284, 3, 1, 2);  // samples in planes of their own
  put32(0);             // no further directory
  for (int plane = 0; plane < 3; ++plane) put16(16);
  for (std::uint32_t plane = 0; plane < 3; ++plane) put32(kPlanesAt + plane * planeBytes);
  for (int plane = 0; plane < 3; ++plane) put32(planeBytes);
  for (std::uint32_t i = 0; i < 3 * planeBytes / 2; ++i) put16(grey);
  return out;
}

// Files a user may pick that are not photos we can read. Each must give its one reason and print
// nothing: the command-line tool prints exactly one line per failure.
struct OddFile {
  const char* name;
  std::function<Bytes()> bytes;
  std::string reason;
};

class DecodingOddFiles : public ::testing::TestWithParam<OddFile> {};

TEST_P(DecodingOddFiles, RefusesWithOneReasonAndPrintsNothing) {
  const OddFile& odd = GetParam();
  const Bytes bytes = odd.bytes();
  ::testing::internal::CaptureStderr();
  const auto decoded = decodeImageData(bytes);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  ASSERT_FALSE(decoded) << "decoded as " << (*decoded)->storedWidth() << " × "
                        << (*decoded)->storedHeight();
  EXPECT_EQ(decoded.error(), odd.reason);
  EXPECT_EQ(printed, "");
}

const std::string kCorrupt = "file is truncated or corrupt";

INSTANTIATE_TEST_SUITE_P(
    Files, DecodingOddFiles,
    ::testing::Values(
        OddFile{"empty", [] { return Bytes{}; }, "file is empty"},
        OddFile{"random bytes",
                [] {
                  std::mt19937 random(7);
                  Bytes bytes(4096);
                  for (auto& b : bytes) b = static_cast<std::byte>(random() & 0xFF);
                  return bytes;
                },
                "not an image file"},
        OddFile{"plain text", [] { return test::bytesOf("shopping list: eggs, milk\n"); },
                "not an image file"},
        OddFile{"JPEG cut in half", [] { return half(quadrantsAs("jpeg")); }, kCorrupt},
        OddFile{"JPEG missing its end marker",
                [] {
                  const Bytes jpeg = quadrantsAs("jpeg");
                  return cut(jpeg, jpeg.size() - 2);
                },
                kCorrupt},
        OddFile{"JPEG signature then noise",
                [] {
                  Bytes bytes(2048, std::byte{0x3C});
                  bytes[0] = std::byte{0xFF}, bytes[1] = std::byte{0xD8},
                  bytes[2] = std::byte{0xFF};
                  return bytes;
                },
                kCorrupt},
        OddFile{"PNG cut in half", [] { return half(quadrantsAs("png")); }, kCorrupt},
        OddFile{"PNG missing its end chunk",
                [] {
                  const Bytes png = quadrantsAs("png");
                  return cut(png, png.size() - 12);
                },
                kCorrupt},
        OddFile{"PNG with a flipped bit",
                [] {
                  Bytes png = quadrantsAs("png");
                  png[png.size() - 20] ^= std::byte{0x10};
                  return png;
                },
                kCorrupt},
        OddFile{"PNG declaring zero width", [] { return test::pngDeclaring(0, 16); }, kCorrupt},
        OddFile{"PNG declaring 30000 x 30000", [] { return test::pngDeclaring(30000, 30000); },
                "image is 30000 × 30000 pixels (900 megapixels); the limit is 200 megapixels"},
        OddFile{"PNG declaring one pixel over the limit",
                [] { return test::pngDeclaring(20000, 10001); },
                "image is 20000 × 10001 pixels (201 megapixels); the limit is 200 megapixels"},
        OddFile{"WebP cut in half", [] { return half(quadrantsAs("webp")); }, kCorrupt},
        OddFile{"TIFF cut in half", [] { return half(quadrantsAs("tiff")); }, kCorrupt},
        OddFile{"TIFF header alone", [] { return cut(quadrantsAs("tiff"), 8); }, kCorrupt},
        OddFile{"BMP cut in half", [] { return half(quadrantsAs("bmp")); }, kCorrupt},
        OddFile{"GIF cut inside its first frame",
                [] { return cut(test::fixture("animated-red-then-blue.gif"), 70); }, kCorrupt},
        OddFile{"GIF whose first frame's coded pixels stop short",
                [] { return gifWithFrameDataCutTo(10); }, kCorrupt},
        OddFile{"GIF declaring 13000 x 15000 with three pixels of data",
                [] { return test::fixture("gif-13000x15000-with-three-pixels-of-data.gif"); },
                kCorrupt},
        OddFile{"16-bit TIFF cut in its last plane",
                [] {
                  const Bytes tiff = tiff16(64, 48, 0x8080);
                  return cut(tiff, tiff.size() - 100);
                },
                kCorrupt},
        OddFile{"16-bit TIFF cut in its second plane",
                [] {
                  const Bytes tiff = tiff16(64, 48, 0x8080);
                  return cut(tiff, tiff.size() / 2);
                },
                kCorrupt},
        OddFile{"GIF with a small frame on a screen over the limit",
                [] { return test::fixture("gif-small-frame-on-258-megapixel-screen.gif"); },
                "image is 56063 × 4614 pixels (259 megapixels); the limit is 200 megapixels"}),
    byName);

// Whatever a file stores, the bitmap holds 8-bit B, G, R, A with straight alpha, and says whether
// it is opaque.
struct Decodable {
  const char* name;
  std::function<Bytes()> bytes;
  cv::Size size;
  Corners corners;
  int tolerance;
  bool opaque;
};

class DecodingPixelFormats : public ::testing::TestWithParam<Decodable> {};

TEST_P(DecodingPixelFormats, GiveEightBitBgraWithStraightAlpha) {
  const Decodable& file = GetParam();
  ::testing::internal::CaptureStderr();
  const auto decoded = decodeImageData(file.bytes());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(decoded) << decoded.error();
  const Image& image = **decoded;
  EXPECT_EQ(image.scale(), 1);
  EXPECT_EQ(image.orientation(), Orientation::Up);
  EXPECT_EQ(image.isOpaque(), file.opaque);
  const cv::Mat& pixels = image.bitmap()->pixels();
  ASSERT_EQ(pixels.type(), CV_8UC4);
  EXPECT_EQ(pixels.size(), file.size);
  EXPECT_TRUE(test::cornersNear(test::cornersOf(pixels), file.corners, file.tolerance));
}

QImage filled(int width, int height, QImage::Format format, QColor colour) {
  QImage image(width, height, format);
  image.fill(colour);
  return image;
}

Corners all(cv::Vec4b colour) { return {colour, colour, colour, colour}; }

const Corners kCmykInks{{255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}, test::kBlack};

INSTANTIATE_TEST_SUITE_P(
    Formats, DecodingPixelFormats,
    ::testing::Values(
        Decodable{"one pixel",
                  [] { return quadrantsAs("png", 1, 1); },
                  {1, 1},
                  all(test::kWhite),
                  0,
                  true},
        Decodable{"one by 4000",
                  [] { return quadrantsAs("png", 1, 4000); },
                  {1, 4000},
                  {test::kGreen, test::kGreen, test::kWhite, test::kWhite},
                  0,
                  true},
        Decodable{"4000 by one",
                  [] { return quadrantsAs("jpeg", 4000, 1); },
                  {4000, 1},
                  {test::kBlue, test::kWhite, test::kBlue, test::kWhite},
                  24,
                  true},
        Decodable{"PNG with half alpha",
                  [] {
                    return test::encodeWithQt(
                        filled(5, 5, QImage::Format_ARGB32, QColor(255, 0, 0, 128)), "png");
                  },
                  {5, 5},
                  all({0, 0, 255, 128}),
                  0,
                  false},
        Decodable{"PNG with an alpha channel all opaque",
                  [] {
                    return test::encodeWithQt(
                        filled(5, 5, QImage::Format_ARGB32, QColor(0, 0, 255)), "png");
                  },
                  {5, 5},
                  all(test::kBlue),
                  0,
                  true},
        Decodable{"16-bit PNG",
                  [] {
                    QImage image(6, 4, QImage::Format_RGBX64);
                    image.fill(QColor(QRgba64::fromRgba64(0x4000, 0x8000, 0xC000, 0xFFFF)));
                    return test::encodeWithQt(image, "png");
                  },
                  {6, 4},
                  all({191, 128, 64, 255}),
                  1,
                  true},
        Decodable{"16-bit PNG with alpha",
                  [] {
                    QImage image(6, 4, QImage::Format_RGBA64);
                    image.fill(QColor(QRgba64::fromRgba64(0xFFFF, 0, 0, 0x8080)));
                    return test::encodeWithQt(image, "png");
                  },
                  {6, 4},
                  all({0, 0, 255, 128}),
                  1,
                  false},
        Decodable{"greyscale JPEG",
                  [] {
                    return test::encodeWithQt(
                        filled(16, 8, QImage::Format_Grayscale8, QColor(100, 100, 100)), "jpeg",
                        95);
                  },
                  {16, 8},
                  all({100, 100, 100, 255}),
                  2,
                  true},
        Decodable{"greyscale PNG",
                  [] {
                    return test::encodeWithQt(
                        filled(3, 3, QImage::Format_Grayscale8, QColor(37, 37, 37)), "png");
                  },
                  {3, 3},
                  all({37, 37, 37, 255}),
                  0,
                  true},
        Decodable{
            "palette PNG",
            [] {
              return test::encodeWithQt(
                  test::qImageOf(test::quadrants(10, 10)).convertToFormat(QImage::Format_Indexed8),
                  "png");
            },
            {10, 10},
            test::kMarkedCorners,
            0,
            true},
        Decodable{"palette PNG with a clear entry",
                  [] {
                    QImage image(4, 4, QImage::Format_Indexed8);
                    image.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 255, 0)});
                    image.fill(0);
                    image.setPixel(3, 3, 1);
                    return test::encodeWithQt(image, "png");
                  },
                  {4, 4},
                  {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, test::kGreen},
                  0,
                  false},
        Decodable{"JPEG with a damaged colour profile",
                  [] {
                    test::Bytes icc(300, std::byte{0x7B});
                    const std::string_view tag("ICC_PROFILE\0\1\1", 14);
                    std::ranges::transform(tag, icc.begin(), [](char c) { return std::byte(c); });
                    return test::withJpegSegment(quadrantsAs("jpeg"), 0xE2, icc);
                  },
                  {64, 48},
                  test::kMarkedCorners,
                  12,
                  true},
        Decodable{"CMYK JPEG",
                  [] { return test::fixture("cmyk-adobe-inverted-quadrants.jpg"); },
                  {16, 16},
                  kCmykInks,
                  8,
                  true},
        Decodable{"animated GIF",
                  [] { return test::fixture("animated-red-then-blue.gif"); },
                  {8, 6},
                  all(test::kRed),
                  0,
                  true},
        Decodable{
            "WebP", [] { return quadrantsAs("webp"); }, {64, 48}, test::kMarkedCorners, 12, true},
        Decodable{
            "TIFF", [] { return quadrantsAs("tiff"); }, {64, 48}, test::kMarkedCorners, 0, true},
        Decodable{
            "BMP", [] { return quadrantsAs("bmp"); }, {64, 48}, test::kMarkedCorners, 0, true}),
    byName);

// A photo's numbers mean colours only together with its profile. Sources hold sRGB's pure green
// as a wide-gamut space writes it (numbers that look less saturated); decoding must give back the
// pure green. The expected raw numbers come from the published primaries, not from Qt.
struct Profiled {
  const char* name;
  const char* format;
  QColorSpace::NamedColorSpace space;
  QColor raw;
  cv::Vec4b expected;
};

class DecodingColourProfiles : public ::testing::TestWithParam<Profiled> {};

TEST_P(DecodingColourProfiles, ConvertsToSrgb) {
  const Profiled& file = GetParam();
  QImage image = filled(16, 16, QImage::Format_RGB32, file.raw);
  image.setColorSpace(QColorSpace(file.space));
  const auto decoded = decodeImageData(test::encodeWithQt(image, file.format, 100));
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_TRUE(
      test::colourNear((*decoded)->bitmap()->pixels().at<cv::Vec4b>(8, 8), file.expected, 4));
}

INSTANTIATE_TEST_SUITE_P(Profiles, DecodingColourProfiles,
                         ::testing::Values(Profiled{"Display P3 JPEG", "jpeg",
                                                    QColorSpace::DisplayP3, QColor(117, 251, 76),
                                                    test::kGreen},
                                           Profiled{"Adobe RGB PNG", "png", QColorSpace::AdobeRgb,
                                                    QColor(144, 255, 60), test::kGreen},
                                           Profiled{"sRGB JPEG unchanged",
                                                    "jpeg",
                                                    QColorSpace::SRgb,
                                                    QColor(117, 251, 76),
                                                    {76, 251, 117, 255}}),
                         byName);

// Many tools mark an sRGB picture with gAMA 1/2.2 alone, or with sRGB's chromaticities, rather
// than with an sRGB chunk, and browsers show it as stored. Taken for a pure 2.2 power curve and
// converted, its shadows would darken by up to 9 levels. Other gammas and profiles still convert.
struct GammaTagged {
  const char* name;
  std::vector<test::PngChunk> chunks;
  bool asStored;
};

class DecodingPngGamma : public ::testing::TestWithParam<GammaTagged> {};

TEST_P(DecodingPngGamma, TakesOneOverTwoPointTwoForSrgbAndConvertsOtherColourSpaces) {
  const GammaTagged& tagged = GetParam();
  const auto decoded = decodeImageData(test::pngRamp(tagged.chunks));
  ASSERT_TRUE(decoded) << decoded.error();
  const cv::Mat& pixels = (*decoded)->bitmap()->pixels();
  ASSERT_EQ(pixels.size(), cv::Size(256, 1));
  int largestChange = 0;
  for (int x = 0; x < pixels.cols; ++x) {
    for (int channel = 0; channel < 3; ++channel) {
      largestChange = std::max(largestChange, std::abs(pixels.at<cv::Vec4b>(0, x)[channel] - x));
    }
  }
  if (tagged.asStored) {
    EXPECT_LE(largestChange, 1);
  } else {
    EXPECT_GE(largestChange, 3);
  }
}

test::PngChunk gamma(std::uint32_t timesOneHundredThousand) {
  return {"gAMA", test::bigEndian32(timesOneHundredThousand)};
}

// White, red, green and blue x and y, times 100000.
test::PngChunk chromaticities(std::array<std::uint32_t, 8> values) {
  test::PngChunk chunk{"cHRM", {}};
  for (const std::uint32_t value : values) {
    const Bytes bytes = test::bigEndian32(value);
    chunk.data.insert(chunk.data.end(), bytes.begin(), bytes.end());
  }
  return chunk;
}

test::PngChunk iccProfile(QColorSpace::NamedColorSpace space) {
  const QByteArray profile = QColorSpace(space).iccProfile();
  Bytes compressed(compressBound(static_cast<uLong>(profile.size())));
  uLongf compressedSize = static_cast<uLongf>(compressed.size());
  compress(reinterpret_cast<Bytef*>(compressed.data()), &compressedSize,
           reinterpret_cast<const Bytef*>(profile.constData()), static_cast<uLong>(profile.size()));
  test::PngChunk chunk{"iCCP", test::bytesOf(std::string_view("profile\0\0", 9))};
  chunk.data.insert(chunk.data.end(), compressed.begin(), compressed.begin() + compressedSize);
  return chunk;
}

const std::array<std::uint32_t, 8> kSrgbChromaticities{31270, 32900, 64000, 33000,
                                                       30000, 60000, 15000, 6000};
const std::array<std::uint32_t, 8> kAdobeRgbChromaticities{31270, 32900, 64000, 33000,
                                                           21000, 71000, 15000, 6000};

INSTANTIATE_TEST_SUITE_P(
    Chunks, DecodingPngGamma,
    ::testing::Values(GammaTagged{"no colour chunks", {}, true},
                      GammaTagged{"gAMA 45455", {gamma(45455)}, true},
                      GammaTagged{"gAMA 45454 and sRGB chromaticities",
                                  {gamma(45454), chromaticities(kSrgbChromaticities)},
                                  true},
                      GammaTagged{"gAMA 45455 and sRGB chromaticities rounded differently",
                                  {gamma(45455), chromaticities({31271, 32902, 64000, 33001, 30000,
                                                                 60000, 15000, 5999})},
                                  true},
                      GammaTagged{"sRGB chunk", {{"sRGB", {std::byte{0}}}, gamma(45455)}, true},
                      GammaTagged{"gAMA 100000, linear", {gamma(100000)}, false},
                      GammaTagged{"gAMA 55556, 1.8", {gamma(55556)}, false},
                      GammaTagged{"gAMA 45455 and Adobe RGB chromaticities",
                                  {gamma(45455), chromaticities(kAdobeRgbChromaticities)},
                                  false},
                      GammaTagged{"gAMA 45455 and an Adobe RGB profile",
                                  {iccProfile(QColorSpace::AdobeRgb), gamma(45455)},
                                  false}),
    byName);

// A 17-megapixel 16-bit scan decodes to 134 MB before it is reduced to 8 bits, more than Qt lets
// a reader allocate by default.
TEST(DecodingLargePhotos, AcceptsWideSourcesAboveQtsDefaultAllocationLimit) {
  QImage scan(4100, 4100, QImage::Format_RGBX64);
  scan.fill(QColor(QRgba64::fromRgba64(0x0A0A, 0xC8C8, 0x1E1E, 0xFFFF)));
  const auto decoded = decodeImageData(test::encodeWithQt(scan, "png"));
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ((*decoded)->storedWidth(), 4100);
  EXPECT_TRUE(test::colourNear((*decoded)->bitmap()->pixels().at<cv::Vec4b>(4099, 4099),
                               {30, 200, 10, 255}, 0));
}

// Photos are decoded on worker threads, the first decode of the process among them.
TEST(DecodingConcurrently, EveryThreadGetsEveryPicture) {
  const std::vector<Bytes> files = {quadrantsAs("jpeg"),
                                    quadrantsAs("png"),
                                    quadrantsAs("webp"),
                                    quadrantsAs("tiff"),
                                    test::fixture("animated-red-then-blue.gif"),
                                    half(quadrantsAs("tiff"))};
  std::atomic<int> decoded = 0;
  std::atomic<int> refused = 0;
  ::testing::internal::CaptureStderr();
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int round = 0; round < 5; ++round) {
          for (const Bytes& file : files) ++(decodeImageData(file) ? decoded : refused);
        }
      });
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(decoded, 4 * 5 * 5);
  EXPECT_EQ(refused, 4 * 5);
}

// The EXIF tag becomes the orientation flag; the pixels stay as stored.
class DecodingExifOrientation : public ::testing::TestWithParam<int> {};

TEST_P(DecodingExifOrientation, KeepsTheTagAsTheFlagAndThePixelsAsStored) {
  const int tag = GetParam();
  const auto decoded =
      decodeImageData(test::withJpegSegment(quadrantsAs("jpeg"), 0xE1, test::exifOrientation(tag)));
  ASSERT_TRUE(decoded) << decoded.error();
  const Image& image = **decoded;
  EXPECT_EQ(static_cast<int>(image.orientation()), tag >= 1 && tag <= 8 ? tag : 1);
  EXPECT_EQ(image.storedWidth(), 64);
  EXPECT_EQ(image.storedHeight(), 48);
  EXPECT_TRUE(
      test::cornersNear(test::cornersOf(image.bitmap()->pixels()), test::kMarkedCorners, 12));
}

INSTANTIATE_TEST_SUITE_P(Tags, DecodingExifOrientation,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 0, 9));

// HEIC and AVIF files (made by make_heif_fixtures) hold the marked quadrants as they are to be
// seen; the turned ones store them otherwise and say how to turn them back. Whatever way the
// decoder takes, the picture as displayed must be the quadrants, 32 × 24.
class DecodingHeif : public ::testing::TestWithParam<const char*> {};

TEST_P(DecodingHeif, ComesOutUprightAsDisplayed) {
  ::testing::internal::CaptureStderr();
  const auto decoded = decodeImageData(test::fixture(GetParam()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(decoded) << decoded.error();
  const Image& image = **decoded;
  EXPECT_EQ(image.size(), (Size{32, 24}));
  EXPECT_TRUE(image.isOpaque());
  const cv::Mat upright = applyOrientation(image.bitmap()->pixels(), image.orientation());
  EXPECT_TRUE(test::cornersNear(test::cornersOf(upright), test::kMarkedCorners, 16));
}

INSTANTIATE_TEST_SUITE_P(Files, DecodingHeif,
                         ::testing::Values("quadrants-32x24.heic", "quadrants-32x24-right.heic",
                                           "quadrants-32x24-left-mirrored.heic",
                                           "quadrants-32x24.avif", "quadrants-32x24-left.avif",
                                           "quadrants-32x24-right-10bit.avif"),
                         [](const auto& entry) {
                           std::string name = entry.param;
                           std::ranges::replace_if(name, [](char c) { return !std::isalnum(c); },
                                                   '_');
                           return name;
                         });

TEST(DecodingHeifColour, ConvertsItsIccProfileToSrgb) {
  // sRGB's pure green written as Display P3 numbers, tagged with the Display P3 profile.
  const auto decoded = decodeImageData(test::fixture("green-as-display-p3.avif"));
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_TRUE(test::colourNear((*decoded)->bitmap()->pixels().at<cv::Vec4b>(8, 8), test::kGreen, 8))
      << (*decoded)->bitmap()->pixels().at<cv::Vec4b>(8, 8);
}

// A damaged HEIC or AVIF gets the same short reason as any other damaged photo, and prints
// nothing: a cut anywhere, from within the header to just before the end.
TEST(DecodingHeifDamage, TruncatedFilesAreCorrupt) {
  for (const char* name : {"quadrants-32x24.heic", "quadrants-32x24.avif"}) {
    const Bytes whole = test::fixture(name);
    for (const std::size_t keep : {std::size_t{16}, std::size_t{40}, whole.size() / 2,
                                   whole.size() - 20, whole.size() - 1}) {
      SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
      ::testing::internal::CaptureStderr();
      const auto decoded = decodeImageData(cut(whole, keep));
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
      ASSERT_FALSE(decoded);
      EXPECT_EQ(decoded.error(), kCorrupt);
    }
  }
}

// Found by fuzzing: a damaged AVIF on which Debian's dav1d leaks memory (seen by the sanitizer
// jobs' leak checker); AV1 is decoded through libaom, which refuses it cleanly.
TEST(DecodingHeifDamage, ADamagedAvifIsRefusedWithoutLeaking) {
  ::testing::internal::CaptureStderr();
  const auto decoded = decodeImageData(test::fixture("avif-damaged-leaking-in-dav1d.avif"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), kCorrupt);
}

// Found by fuzzing: an AVIF whose colour description holds values libheif cannot state. libheif
// hands the description over together with its error, and it used to be left unfreed (seen by the
// sanitizer jobs' leak checker). The picture itself is sound and decodes.
TEST(DecodingHeifDamage, AnUnstatableColourDescriptionIsFreedAndThePictureDecodes) {
  const auto decoded = decodeImageData(test::fixture("avif-colour-description-leaking.avif"));
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ((*decoded)->storedWidth(), 32);
  EXPECT_EQ((*decoded)->storedHeight(), 24);
}

// The same words as for every other format, also for sides beyond what libheif reads at all.
TEST(DecodingHeifDamage, AFileDeclaringAHugePictureIsRefusedBeforeDecoding) {
  struct Case {
    std::uint32_t side;
    std::string reason;
  };
  const Case cases[] = {
      {30000, "image is 30000 × 30000 pixels (900 megapixels); the limit is 200 megapixels"},
      {60000, "image is 60000 × 60000 pixels (3600 megapixels); the limit is 200 megapixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    // Every image spatial extent ('ispe') box, of the picture and of its coded tile, rewritten to
    // claim a square of that side.
    Bytes heic = test::fixture("quadrants-32x24.heic");
    const std::string ispe = "ispe";
    const Bytes side = test::bigEndian32(c.side);
    int rewritten = 0;
    for (auto at = heic.begin();; ++at) {
      at = std::search(at, heic.end(), ispe.begin(), ispe.end(),
                       [](std::byte a, char b) { return a == std::byte(b); });
      if (at == heic.end()) break;
      const auto width = at + 4 + 4;  // past the type, the version and the flags
      std::ranges::copy(side, width);
      std::ranges::copy(side, width + 4);
      ++rewritten;
    }
    ASSERT_GT(rewritten, 0);
    const auto decoded = decodeImageData(heic);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), c.reason);
  }
}

}  // namespace
}  // namespace drawlume
