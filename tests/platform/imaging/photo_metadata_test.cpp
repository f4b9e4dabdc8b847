/*
 * Follows a photo's Exif, XMP and IPTC metadata from the source file, through the encoder that
 * writes it beside the decoded pixels, and back out of the written file. Metadata that cannot be
 * read must end as an error with a reason, and a picture must still be written without it. The
 * first two tests work in a temporary folder; the last walks two folders of kept pictures.
 */
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "platform/imaging/codec.h"
#include "platform/imaging/photo_metadata.h"
#include "tests/platform/imaging/tagged_photo.h"
#include "tests/platform/imaging/test_files.h"
#include "tests/platform/imaging/test_images.h"
#include "tests/support/temporary_folder.h"

namespace drawlume {
namespace {

// The photo's tags reach the picture in each format: the same date, camera, lens, author and
// copyright, Orientation 1 (the pixels are upright), no thumbnail, and GPS only where kept.
TEST(PhotoMetadata, APicturesFileKeepsThePhotosTagsUprightWithoutThumbnail) {
  const testing::TemporaryFolder folder;
  const auto photo = folder / "tagged.jpg";
  test::writeTaggedPhoto(photo);
  const auto metadata = readPhotoMetadata(photo);
  ASSERT_TRUE(metadata) << metadata.error();
  ASSERT_FALSE(metadata->empty());
  const auto picture = decodeImageFile(photo);
  ASSERT_TRUE(picture);

  struct Case {
    const char* file;
    MetadataKept kept;
  };
  for (const Case& c : {Case{"all.jpg", MetadataKept::All}, Case{"all.png", MetadataKept::All},
                        Case{"all.webp", MetadataKept::All},
                        Case{"shared.jpg", MetadataKept::WithoutLocation},
                        Case{"shared.png", MetadataKept::WithoutLocation}}) {
    const auto written = folder / c.file;
    ASSERT_TRUE(encodeImageFile(**picture, written, 90, ExistingFile::Replace,
                                {.metadata = *metadata, .kept = c.kept}));
    // Not const, because indexing a map adds a missing key with an empty value; a lost tag then
    // fails its comparison. The thumbnail and the location are looked up with contains, which adds
    // nothing.
    auto tags = test::metadataTags(written);
    EXPECT_EQ(tags["Exif.Image.Make"], "Lumen") << c.file;
    EXPECT_EQ(tags["Exif.Image.Model"], "L-12") << c.file;
    EXPECT_EQ(tags["Exif.Photo.DateTimeOriginal"], "2026:06:01 10:20:30") << c.file;
    EXPECT_EQ(tags["Exif.Photo.LensModel"], "50mm f/1.8") << c.file;
    EXPECT_EQ(tags["Exif.Image.Artist"], "Ada Example") << c.file;
    EXPECT_EQ(tags["Exif.Image.Copyright"], "(c) Ada Example") << c.file;
    EXPECT_EQ(tags["Xmp.dc.creator"], "Ada Example") << c.file;
    EXPECT_EQ(tags["Exif.Image.Orientation"], "1") << c.file;
    EXPECT_FALSE(tags.contains("thumbnail")) << c.file;
    // The position can be held in Exif and in XMP, and either one counts. A file written without
    // location must therefore have lost both.
    const bool location = tags.contains("Exif.GPSInfo.GPSLatitude") ||
                          tags.contains("Xmp.exif.GPSLatitude");
    EXPECT_EQ(location, c.kept == MetadataKept::All) << c.file;
    if (std::string(c.file).ends_with(".jpg")) {
      EXPECT_EQ(tags["Iptc.Application2.Byline"], "Ada Example") << c.file;
    }
    // Upright pixels, read back without turning.
    const auto back = decodeImageFile(written);
    ASSERT_TRUE(back);
    // The pixels were stored upright, so a leftover turn in the tags would make a reader turn them
    // a second time.
    EXPECT_EQ((*back)->orientation(), Orientation::Up) << c.file;
    EXPECT_EQ((*back)->storedWidth(), 48) << c.file;
  }
}

// Metadata that is damaged or missing never stops a picture: it is written without.
TEST(PhotoMetadata, DamagedOrMissingMetadataLeavesThePictureWithout) {
  const testing::TemporaryFolder folder;
  const test::Bytes plain = test::encodeWithQt(test::qImageOf(test::quadrants(32, 24)), "jpeg");
  struct Case {
    const char* name;
    test::Bytes bytes;
  };
  // The Exif marker, then a big-endian TIFF header whose first directory offset, 0xFFFFFFF0,
  // points far past the end of these 14 bytes.
  test::Bytes brokenExif = {std::byte{'E'}, std::byte{'x'}, std::byte{'i'}, std::byte{'f'},
                            std::byte{0},   std::byte{0},   std::byte{'M'}, std::byte{'M'},
                            std::byte{0},   std::byte{42},  std::byte{0xff}, std::byte{0xff},
                            std::byte{0xff}, std::byte{0xf0}};
  test::Bytes brokenXmp;
  // The zero byte that ends the XMP marker is added as a character, since inside the literal it
  // would cut the string short. The XML after it stops with its elements still open.
  for (const char c : std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta><rdf:RDF") {
    brokenXmp.push_back(static_cast<std::byte>(c));
  }
  // plain.jpg must stay first: later rounds, and the checks after the loop, read the file that the
  // first round writes.
  const Case cases[] = {
      {"plain.jpg", plain},
      {"broken-exif.jpg", test::withJpegSegment(plain, 0xE1, brokenExif)},
      {"broken-xmp.jpg", test::withJpegSegment(plain, 0xE1, brokenXmp)},
      {"not-a-picture.jpg", test::Bytes(100, std::byte{7})},
  };
  for (const Case& c : cases) {
    const auto photo = folder / c.name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read.
    std::ofstream(photo, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    const auto metadata = readPhotoMetadata(photo);
    // A failed read becomes empty metadata, so whether the reader reports an error or returns
    // something, the same encoding step follows.
    const PhotoMetadata carried = metadata.value_or(PhotoMetadata());
    // The pixels come from the plain picture in each round, so only the metadata varies, and the
    // case that is no picture at all can be run too.
    const auto picture = decodeImageFile(folder / "plain.jpg");
    ASSERT_TRUE(picture);
    const auto written = folder / (std::string("out-") + c.name);
    ASSERT_TRUE(encodeImageFile(**picture, written, 90, ExistingFile::Replace,
                                {.metadata = carried, .kept = MetadataKept::All}))
        << c.name;
    EXPECT_TRUE(decodeImageFile(written)) << c.name;
  }
  // A missing file is an error, while a readable picture without tags is a success with empty
  // metadata; callers can tell the two apart.
  EXPECT_FALSE(readPhotoMetadata(folder / "absent.jpg"));
  const auto none = readPhotoMetadata(folder / "plain.jpg");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

// Every picture the decoder's tests and fuzzing keep, damaged ones included, gives metadata or a
// reason, and what it gives can be written into a picture.
TEST(PhotoMetadata, EveryKeptPictureGivesMetadataOrAReason) {
  const test::Bytes plain = test::encodeWithQt(test::qImageOf(test::quadrants(16, 12)), "jpeg");
  int read = 0;
  for (const char* folder : {DRAWLUME_IMAGE_FIXTURES, DRAWLUME_FUZZ_SEEDS}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const auto metadata = readPhotoMetadata(entry.path());
      // Failing to read is allowed here, but only with a reason that is not empty.
      if (!metadata) {
        EXPECT_FALSE(metadata.error().empty()) << entry.path();
        continue;
      }
      ++read;
      // The metadata goes into a small JPEG held in memory, so nothing is written to the folders
      // being walked.
      EXPECT_TRUE(withPhotoMetadata(std::as_bytes(std::span(plain)), *metadata, MetadataKept::All))
          << entry.path();
    }
  }
  // Without this, empty folders or a reader that refused everything would pass with nothing
  // checked. At least 11 files must give metadata.
  EXPECT_GT(read, 10);
}

}  // namespace
}  // namespace drawlume
