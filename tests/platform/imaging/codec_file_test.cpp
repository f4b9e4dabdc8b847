#include "platform/imaging/codec.h"
#include "platform/imaging/file_read.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>

#include <malloc.h>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>

#include "test_files.h"
#include "test_images.h"

namespace drawlume {
namespace {

// File names a shell or a careless path conversion would mangle.
TEST(CodecFiles, NamesWithSpacesUnicodeAndALeadingDashRoundTrip) {
  const test::TemporaryFolder folder;
  const auto image = test::imageOf(test::quadrants(12, 10));
  for (const char* name : {"my holiday photo.png", "Ünïcødé 写真 📷.png", "-rf.png", "--help.jpg"}) {
    const auto file = folder / name;
    const auto encoded = encodeImageFile(*image, file);
    ASSERT_TRUE(encoded) << name << ": " << encoded.error();
    const auto decoded = decodeImageFile(file);
    ASSERT_TRUE(decoded) << name << ": " << decoded.error();
    EXPECT_EQ((*decoded)->storedWidth(), 12) << name;
  }
}

// Linux file names are bytes, not text. A name that is not UTF-8 must reach the system as it is: a
// conversion to text would turn its bytes into U+FFFD and open or overwrite a different file.
TEST(CodecFiles, NamesThatAreNotUtf8AreUsedByteForByte) {
  const test::TemporaryFolder folder;
  const auto file = folder / "photo-\xFF\xFE.png";
  const auto lookalike = folder / "photo-\uFFFD\uFFFD.png";
  const test::Bytes lookalikeBytes =
      test::encodeWithQt(test::qImageOf(test::quadrants(3, 3)), "png");
  test::writeFile(lookalike, lookalikeBytes);

  const auto encoded = encodeImageFile(*test::imageOf(test::quadrants(12, 10)), file);
  ASSERT_TRUE(encoded) << encoded.error();
  std::vector<std::string> expected{file.filename().string(), lookalike.filename().string()};
  std::ranges::sort(expected);
  EXPECT_EQ(folder.entries(), expected);
  EXPECT_EQ(test::readFile(lookalike), lookalikeBytes);

  const auto decoded = decodeImageFile(file);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ((*decoded)->storedWidth(), 12);
}

// Resets the process's peak resident memory, so that a later peak is this test's own.
bool resetPeakMemory() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

// Peak resident memory since the last reset, file pages mapped in included.
std::int64_t peakMemoryBytes() {
  std::ifstream status("/proc/self/status");
  const std::string text((std::istreambuf_iterator<char>(status)),
                         std::istreambuf_iterator<char>());
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(R"(VmHWM:\s+(\d+) kB)"))) return -1;
  return std::stoll(match[1]) * 1024;
}

// A file of gigabytes that only starts like a photo costs a short look, not a read of all of it.
// The files are sparse: the gigabytes of zeros after their first bytes take no disk.
TEST(CodecFiles, AHugeFileThatOnlyStartsLikeAPhotoIsNotReadWhole) {
  constexpr std::uintmax_t kHuge = std::uintmax_t{3} << 30;
  constexpr std::int64_t kMaxGrowth = std::int64_t{200} << 20;
  const test::Bytes jpeg = test::encodeWithQt(test::qImageOf(test::quadrants(64, 48)), "jpeg", 95);
  test::Bytes pngHeader = test::pngDeclaring(16, 16);
  pngHeader.resize(33);  // signature and IHDR
  test::Bytes pngLongChunk = pngHeader;
  const test::Bytes chunkStart = test::bytesOf(std::string_view("\x7F\xFF\xFF\x00tEXt", 8));
  pngLongChunk.insert(pngLongChunk.end(), chunkStart.begin(), chunkStart.end());  // claims 2 GB
  struct Case {
    const char* name;
    test::Bytes start;
    std::optional<std::string> reason;  // none: decodes
  };
  const Case cases[] = {
      {"JPEG signature",
       {std::byte{0xFF}, std::byte{0xD8}, std::byte{0xFF}},
       "file is truncated or corrupt"},
      {"JPEG headers", test::jpegHeaders(jpeg), "file is far larger than a 64 × 48 picture needs"},
      {"PNG header", pngHeader, "file is truncated or corrupt"},
      {"PNG chunk of 2 GB", pngLongChunk, "file is far larger than a 16 × 16 picture needs"},
      {"whole JPEG", jpeg, std::nullopt},
  };
  for (const Case& c : cases) {
    const test::TemporaryFolder folder;
    const auto file = folder / "huge.jpg";
    test::writeFile(file, c.start);
    std::filesystem::resize_file(file, kHuge);

    ASSERT_TRUE(resetPeakMemory());
    const std::int64_t before = peakMemoryBytes();
    ASSERT_GT(before, 0);
    const auto decoded = decodeImageFile(file);
    const std::int64_t growth = peakMemoryBytes() - before;

    EXPECT_EQ(decoded ? std::nullopt : std::optional(decoded.error()), c.reason) << c.name;
    if (decoded) {
      EXPECT_EQ((*decoded)->storedWidth(), 64) << c.name;
    }
    EXPECT_LT(growth, kMaxGrowth) << c.name << ": the peak grew by " << (growth >> 20) << " MB";
  }
}

// A file of `side` × `side` 32-bit pixels, all zero: a BMP header, then a hole in the file where
// the pixels go, so it takes no disk.
std::filesystem::path sparseBmp(const std::filesystem::path& file, std::uint32_t side) {
  test::Bytes header(54);
  const auto put = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::byte>(value >> (8 * i) & 0xFF);
  };
  const std::uint32_t pixelBytes = 4 * side * side;
  header[0] = std::byte{'B'};
  header[1] = std::byte{'M'};
  put(2, 54 + pixelBytes);
  put(10, 54);  // pixel array offset
  put(14, 40);  // info header size
  put(18, side);
  put(22, side);
  put(26, 1 | 32 << 16);  // one plane, 32 bits per pixel
  test::writeFile(file, header);
  std::filesystem::resize_file(file, 54 + pixelBytes);
  return file;
}

// Another program may shorten a photo while it is being read. A page past the new end must not
// kill the process (a mapped file does that): the decoder reads zeros there, and the file is
// refused for what happened to it rather than decoded as a grey picture.
TEST(CodecFiles, AFileShortenedWhileItIsReadIsRefusedAsChanged) {
  const test::TemporaryFolder folder;
  const auto file = sparseBmp(folder / "shrinking.bmp", 4300);  // 74 MB
  ASSERT_GT(std::filesystem::file_size(file), FileContents::kReadWholeBytes);
  const auto contents = FileContents::read(file);
  ASSERT_TRUE(contents) << contents.error();
  EXPECT_FALSE(contents->changedWhileRead());

  std::filesystem::resize_file(file, 4096);
  const auto decoded = decodeImageContents(*contents);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error(), "the file changed while it was read");
  EXPECT_TRUE(contents->changedWhileRead());
  EXPECT_EQ(contents->bytes().back(), std::byte{0});
}

// Bus errors that have nothing to do with a file being read still end the process.
TEST(CodecFilesDeathTest, OtherBusErrorsStillEndTheProcess) {
  const test::TemporaryFolder folder;
  const auto contents = FileContents::read(sparseBmp(folder / "large.bmp", 4300));
  ASSERT_TRUE(contents) << contents.error();
  // A sanitizer's own handler comes before ours: it reports the signal and ends the process
  // itself, with a status of its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  EXPECT_EXIT(std::raise(SIGBUS), [](int status) { return status != 0; }, "BUS");
#else
  EXPECT_EXIT(std::raise(SIGBUS), ::testing::KilledBySignal(SIGBUS), "");
#endif
}

// A GIF of `width` × `height` pixels of one colour of a 256-colour palette. Its LZW codes are
// each pixel on its own, with a clear code before the table would need codes of 10 bits.
test::Bytes flatGif(std::uint16_t width, std::uint16_t height) {
  test::Bytes gif = test::bytesOf("GIF89a");
  const auto put16 = [&](std::uint32_t value) {
    gif.push_back(static_cast<std::byte>(value & 0xFF));
    gif.push_back(static_cast<std::byte>(value >> 8));
  };
  put16(width);
  put16(height);
  gif.insert(gif.end(), {std::byte{0xF7}, std::byte{0}, std::byte{0}});  // 256-colour table
  for (int i = 0; i < 256 * 3; ++i) gif.push_back(static_cast<std::byte>(i % 3 == 1 ? 200 : 40));
  gif.push_back(std::byte{0x2C});
  put16(0);
  put16(0);
  put16(width);
  put16(height);
  gif.push_back(std::byte{0});  // no local table, not interlaced
  gif.push_back(std::byte{8});  // minimum code size
  test::Bytes codes;
  std::uint32_t bits = 0;
  int bitCount = 0;
  const auto putCode = [&](std::uint32_t code) {
    bits |= code << bitCount;
    bitCount += 9;
    while (bitCount >= 8) {
      codes.push_back(static_cast<std::byte>(bits & 0xFF));
      bits >>= 8;
      bitCount -= 8;
    }
  };
  const std::uint64_t pixels = std::uint64_t{width} * height;
  for (std::uint64_t i = 0; i < pixels; ++i) {
    if (i % 250 == 0) putCode(256);  // clear
    putCode(1);
  }
  putCode(257);  // end
  if (bitCount > 0) codes.push_back(static_cast<std::byte>(bits & 0xFF));
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::size_t length = std::min<std::size_t>(255, codes.size() - at);
    gif.push_back(static_cast<std::byte>(length));
    gif.insert(gif.end(), codes.begin() + at, codes.begin() + at + length);
  }
  gif.push_back(std::byte{0});
  gif.push_back(std::byte{0x3B});
  return gif;
}

// A photo within the limit is held at most about twice while it is decoded: as the decoder makes
// it and as the image keeps it, never through a third copy on the way.
TEST(CodecFiles, DecodingAPhotoPeaksAtAboutTwiceItsDecodedSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators keep freed memory back and add their own";
#endif
  constexpr int kWidth = 4000;
  constexpr int kHeight = 3000;
  constexpr std::int64_t kDecoded = std::int64_t{4} * kWidth * kHeight;
  constexpr std::int64_t kMaxGrowth = kDecoded * 2 + (std::int64_t{4} << 20);
  // Large blocks straight from the system and back to it when freed, whatever came before, so
  // that the peak is this decoding's own and not lowered by freed memory the heap kept.
  ASSERT_EQ(mallopt(M_MMAP_THRESHOLD, 1 << 20), 1);
  struct Case {
    const char* name;
    std::function<test::Bytes(const QImage&)> bytes;
  };
  const auto qt = [](const char* format, int quality = -1, QImage::Format pixels =
                                                             QImage::Format_RGB32) {
    return [=](const QImage& photo) {
      return test::encodeWithQt(photo.convertToFormat(pixels), format, quality);
    };
  };
  const Case cases[] = {
      {"JPEG", qt("jpeg", 90)},
      {"greyscale JPEG", qt("jpeg", 90, QImage::Format_Grayscale8)},
      {"PNG", qt("png")},
      {"PNG with alpha",
       [](const QImage& photo) {
         QImage translucent = photo.convertToFormat(QImage::Format_ARGB32);
         translucent.setPixelColor(0, 0, QColor(10, 20, 30, 40));
         return test::encodeWithQt(translucent, "png");
       }},
      {"palette PNG", qt("png", -1, QImage::Format_Indexed8)},
      {"16-bit PNG", qt("png", -1, QImage::Format_RGBX64)},
      {"BMP", qt("bmp")},
      {"TIFF", qt("tiff")},
      {"WebP", qt("webp", 100)},
      {"GIF",
       [](const QImage& photo) {
         return flatGif(static_cast<std::uint16_t>(photo.width()),
                        static_cast<std::uint16_t>(photo.height()));
       }},
      {"HEIC",
       [](const QImage& photo) {
         return test::fixture(photo.width() == kWidth ? "quadrants-4000x3000.heic"
                                                      : "quadrants-32x24.heic");
       }},
  };
  const QImage small = test::qImageOf(test::quadrants(32, 24));
  const QImage photo = test::qImageOf(test::quadrants(kWidth, kHeight));
  for (const Case& c : cases) {
    // The format's decoder is loaded before, so that its code is not counted.
    ASSERT_TRUE(decodeImageData(c.bytes(small))) << c.name;
    const test::Bytes bytes = c.bytes(photo);
    ASSERT_TRUE(resetPeakMemory());
    const std::int64_t before = peakMemoryBytes();
    ASSERT_GT(before, 0);
    const auto decoded = decodeImageData(bytes);
    const std::int64_t growth = peakMemoryBytes() - before;
    ASSERT_TRUE(decoded) << c.name << ": " << decoded.error();
    EXPECT_EQ((*decoded)->storedWidth(), kWidth) << c.name;
    EXPECT_LE(growth, kMaxGrowth) << c.name << ": the peak grew by " << (growth >> 20)
                                  << " MB for a picture of " << (kDecoded >> 20) << " MB";
  }
}

TEST(CodecFiles, DecodesByContentNotByName) {
  const test::TemporaryFolder folder;
  const auto file = folder / "actually a png.jpg";
  test::writeFile(file, test::encodeWithQt(test::qImageOf(test::quadrants(8, 8)), "png"));
  const auto decoded = decodeImageFile(file);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_TRUE(
      test::cornersNear(test::cornersOf((*decoded)->bitmap()->pixels()), test::kMarkedCorners, 0));
}

TEST(CodecFiles, NamesWhatIsWrongWithAFileThatIsNoPhoto) {
  const test::TemporaryFolder folder;
  test::writeFile(folder / "empty.png", {});
  test::writeFile(folder / "notes.jpg", test::bytesOf("remember the milk\n"));
  struct Case {
    std::filesystem::path path;
    std::string reason;
  };
  const Case cases[] = {
      {folder / "missing.jpg", "no such file"}, {folder.path(), "is a folder, not a file"},
      {folder / "empty.png", "file is empty"},  {folder / "notes.jpg", "not an image file"},
      {"/dev/null", "not a regular file"},
  };
  for (const Case& c : cases) {
    const auto decoded = decodeImageFile(c.path);
    ASSERT_FALSE(decoded) << c.path;
    EXPECT_EQ(decoded.error(), c.reason) << c.path;
  }
}

}  // namespace
}  // namespace drawlume
