#include "platform/imaging/codec.h"
#include "platform/imaging/file_read.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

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
  EXPECT_EXIT(std::raise(SIGBUS), ::testing::KilledBySignal(SIGBUS), "");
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
