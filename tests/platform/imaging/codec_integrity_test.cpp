#include "platform/imaging/codec_integrity.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>
#include <QImage>

#include "test_files.h"
#include "test_images.h"
#include "test_names.h"

namespace drawlume {
namespace {

using test::byName;
using test::Bytes;
using test::PrintTo;

// The size each header declares is the size the writer was given; 13 × 7 is odd in both sides,
// so a field read from the wrong place or with the wrong width shows.
struct Written {
  const char* name;
  FileFormat format;
  std::function<Bytes()> bytes;
  DeclaredSize size;
};

class DeclaredSizes : public ::testing::TestWithParam<Written> {};

TEST_P(DeclaredSizes, AreWhatTheWriterWasGiven) {
  const Written& file = GetParam();
  const auto declared = declaredSize(file.format, file.bytes());
  ASSERT_TRUE(declared);
  EXPECT_EQ(declared->width, file.size.width);
  EXPECT_EQ(declared->height, file.size.height);
}

Bytes written(const char* format, int quality = -1, QImage::Format pixels = QImage::Format_RGB32) {
  return test::encodeWithQt(test::qImageOf(test::quadrants(13, 7)).convertToFormat(pixels), format,
                            quality);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DeclaredSizes,
    ::testing::Values(
        Written{"JPEG", FileFormat::Jpeg, [] { return written("jpeg"); }, {13, 7}},
        Written{"PNG", FileFormat::Png, [] { return written("png"); }, {13, 7}},
        Written{"BMP", FileFormat::Bmp, [] { return written("bmp"); }, {13, 7}},
        Written{"TIFF", FileFormat::Tiff, [] { return written("tiff"); }, {13, 7}},
        Written{"lossy WebP", FileFormat::WebP, [] { return written("webp", 75); }, {13, 7}},
        Written{"lossless WebP", FileFormat::WebP, [] { return written("webp", 100); }, {13, 7}},
        Written{"WebP with alpha",
                FileFormat::WebP,
                [] { return written("webp", 75, QImage::Format_ARGB32); },
                {13, 7}},
        Written{"GIF",
                FileFormat::Gif,
                [] { return test::fixture("animated-red-then-blue.gif"); },
                {8, 6}}),
    byName);

// A BMP header whose pixel rows, multiplied out, need more bytes than 32 or 64 bits can count.
// Wrapped round, the product would be small enough for a tiny file to pass as complete.
struct CraftedBmp {
  const char* name;
  std::int32_t width;
  std::int32_t height;  // negative: rows stored top-down
  std::uint16_t bitsPerPixel;
};

class CraftedBmpHeaders : public ::testing::TestWithParam<CraftedBmp> {};

Bytes bmpHeader(const CraftedBmp& crafted) {
  Bytes bytes(54 + 16);
  const auto put = [&](std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::byte>(value >> (8 * i) & 0xFF);
  };
  bytes[0] = std::byte{'B'};
  bytes[1] = std::byte{'M'};
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 54, 4);  // pixel array offset
  put(14, 40, 4);  // info header size
  put(18, static_cast<std::uint32_t>(crafted.width), 4);
  put(22, static_cast<std::uint32_t>(crafted.height), 4);
  put(26, 1, 2);  // planes
  put(28, crafted.bitsPerPixel, 2);
  put(30, 0, 4);  // uncompressed
  return bytes;
}

TEST_P(CraftedBmpHeaders, AreRefusedAsDamaged) {
  const Bytes bytes = bmpHeader(GetParam());
  const auto declared = declaredSize(FileFormat::Bmp, bytes);
  ASSERT_TRUE(declared);
  const auto picture = pictureBytes(FileFormat::Bmp, bytes, *declared);
  ASSERT_FALSE(picture);
  EXPECT_EQ(picture.error(), StructureFault::Damaged);
}

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();  // 2^31 in magnitude

INSTANTIATE_TEST_SUITE_P(
    Overflows, CraftedBmpHeaders,
    ::testing::Values(CraftedBmp{"2^16 by 2^16 at 8 bits, 2^32 bytes", 65536, 65536, 8},
                      CraftedBmp{"2^31 by 2^31 at 32 bits, 2^64 bytes", kMin32, kMin32, 32},
                      CraftedBmp{"2^31 by 2^31 at 64 bits, 2^65 bytes", kMin32, kMin32, 64},
                      CraftedBmp{"2^31 by 2^30 top-down at 64 bits, 2^64 bytes", kMin32, -(1 << 30),
                                 64}),
    byName);

}  // namespace
}  // namespace drawlume
