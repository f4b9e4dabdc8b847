#include "platform/imaging/codec.h"

#include <algorithm>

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
  const test::Bytes lookalikeBytes = test::encodeWithQt(test::qImageOf(test::quadrants(3, 3)), "png");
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
