/*
 * Exercises encodeImageFile, mostly by writing generated pictures into a temporary folder and
 * reading them back through decodeImageFile. Comparisons use size, orientation and a few pixel
 * colours, with a tolerance where the format is lossy. Besides the picture itself, many tests
 * compare the folder's full listing, so a leftover temporary file fails them as surely as a wrong
 * pixel. Refused and failed writes are checked by their exact error text and by the old file's
 * bytes being unchanged. The test that lowers a process-wide limit has to restore it before it
 * asserts anything.
 */
#include "platform/imaging/codec.h"

#include <csignal>
#include <latch>
#include <optional>
#include <thread>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "test_files.h"
#include "test_images.h"

namespace drawlume {
namespace {

using test::Corners;

// The extension includes its dot, because it is appended directly to the base name. A tolerance of
// 0 demands exact corner colours, as lossless PNG must give; JPEG and WebP at the default quality
// get 12.
struct RoundTrip {
  const char* extension;
  int tolerance;
};

class EncodingRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(EncodingRoundTrip, KeepsSizeAndContentAndLeavesOnlyTheFile) {
  const auto [extension, tolerance] = GetParam();
  const test::TemporaryFolder folder;
  const auto file = folder / (std::string("picture") + extension);
  // The sides differ so that swapped width and height would show in the checks below.
  ASSERT_TRUE(encodeImageFile(*test::imageOf(test::quadrants(64, 48)), file));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{file.filename().string()});

  const auto decoded = decodeImageFile(file);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ((*decoded)->orientation(), Orientation::Up);
  EXPECT_EQ((*decoded)->storedWidth(), 64);
  EXPECT_EQ((*decoded)->storedHeight(), 48);
  EXPECT_TRUE(test::cornersNear(test::cornersOf((*decoded)->bitmap()->pixels()),
                                test::kMarkedCorners, tolerance));
}

// The upper-case entries check that the format is chosen without regard to case.
INSTANTIATE_TEST_SUITE_P(Formats, EncodingRoundTrip,
                         ::testing::Values(RoundTrip{".jpg", 12}, RoundTrip{".jpeg", 12},
                                           RoundTrip{".png", 0}, RoundTrip{".webp", 12},
                                           RoundTrip{".PNG", 0}, RoundTrip{".JPG", 12}),
                         [](const auto& tested) {
                           // Skips the dot, since gtest allows only letters, digits and
                           // underscores in these names: ".png" becomes "png". ".PNG" stays
                           // distinct as "PNG".
                           return std::string(tested.param.extension + 1);
                         });

// Written files carry no orientation: the turn is in the pixels, so every viewer shows the same.
class EncodingOrientation : public ::testing::TestWithParam<Orientation> {};

TEST_P(EncodingOrientation, WritesUprightPixelsWithoutATag) {
  const Orientation orientation = GetParam();
  const test::TemporaryFolder folder;
  const cv::Mat stored = test::quadrants(64, 48);
  const auto image = test::imageOf(stored, orientation);
  for (const char* name : {"upright.png", "upright.jpg"}) {
    ASSERT_TRUE(encodeImageFile(*image, folder / name));
    const auto decoded = decodeImageFile(folder / name);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ((*decoded)->orientation(), Orientation::Up) << name;
    // For the quarter turns the upright picture is 48 × 64 although 64 × 48 was stored, so this
    // fails if the turn was dropped instead of applied to the pixels.
    EXPECT_EQ((*decoded)->size(), image->size()) << name;
    // The expected corners come from turning the stored pixels here, independently of the encoder.
    // One tolerance serves both files and is set by JPEG's loss.
    EXPECT_TRUE(test::cornersNear(test::cornersOf((*decoded)->bitmap()->pixels()),
                                  test::cornersOf(applyOrientation(stored, orientation)), 12))
        << name;
  }
}

INSTANTIATE_TEST_SUITE_P(ExifTags, EncodingOrientation,
                         ::testing::Values(Orientation::Up, Orientation::UpMirrored,
                                           Orientation::Down, Orientation::DownMirrored,
                                           Orientation::LeftMirrored, Orientation::Right,
                                           Orientation::RightMirrored, Orientation::Left),
                         [](const auto& tested) {
                           return "Exif" + std::to_string(static_cast<int>(tested.param));
                         });

// JPEG cannot hold alpha, so what shows through is white; PNG and WebP keep it.
TEST(Encoding, KeepsAlphaWhereTheFormatCanAndLaysItOverWhiteElsewhere) {
  const test::TemporaryFolder folder;
  // Channels are in B, G, R, A order, so this is red at alpha 128, about half covering.
  const auto halfRed = test::imageOf(cv::Mat(16, 16, CV_8UC4, cv::Vec4b{0, 0, 255, 128}));
  struct Case {
    const char* name;
    cv::Vec4b expected;
    int tolerance;
  };
  // Over white, blue and green become 0 × 128/255 + 255 × 127/255 = 127, while red stays 128 + 127
  // = 255. The JPEG therefore comes back as {127, 127, 255} with full alpha.
  const Case cases[] = {{"alpha.png", {0, 0, 255, 128}, 0},
                        {"alpha.webp", {0, 0, 255, 128}, 3},
                        {"alpha.jpg", {127, 127, 255, 255}, 4}};
  for (const Case& c : cases) {
    ASSERT_TRUE(encodeImageFile(*halfRed, folder / c.name));
    const auto decoded = decodeImageFile(folder / c.name);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_TRUE(test::colourNear((*decoded)->bitmap()->pixels().at<cv::Vec4b>(8, 8), c.expected,
                                 c.tolerance))
        << c.name;
  }
}

TEST(Encoding, WritesAWrappedPixelBuffer) {
  const test::TemporaryFolder folder;
  const auto buffer = PixelBuffer::create(5, 3, PixelFormat::ARGB32);
  {
    // The inner block ends the lock's lifetime before the encoder is given the buffer.
    PixelBufferLock lock(*buffer);
    // The unused X byte is set to 0 on purpose: if it were taken for alpha, the picture would come
    // back transparent and the isOpaque check would fail.
    lock.pixels().setTo(cv::Scalar(0, 0, 0, 255));  // X R G B: blue
  }
  ASSERT_TRUE(encodeImageFile(Image(buffer), folder / "buffer.png"));
  const auto decoded = decodeImageFile(folder / "buffer.png");
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_TRUE((*decoded)->isOpaque());
  // OpenCV takes the row first, so (1, 4) is the last of the five columns; exchanged sides would
  // put it out of range.
  EXPECT_TRUE(test::colourNear((*decoded)->bitmap()->pixels().at<cv::Vec4b>(1, 4), test::kBlue, 0));
}

TEST(Encoding, ReplacesAnExistingFileWhole) {
  const test::TemporaryFolder folder;
  const auto file = folder / "photo.png";
  // The old content is no image, so the width of 8 read back below can only come from the newly
  // written bytes.
  test::writeFile(file, test::Bytes(100000, std::byte{0x55}));
  // No ExistingFile argument is given, so this also pins the default: an existing file is
  // replaced.
  ASSERT_TRUE(encodeImageFile(*test::imageOf(test::quadrants(8, 8)), file));
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"photo.png"});
  const auto decoded = decodeImageFile(file);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ((*decoded)->storedWidth(), 8);
}

// Whether an existing file may be replaced is the caller's choice. Either way the folder ends
// holding that one file and no temporary one, and a refusal leaves the old bytes as they were.
TEST(Encoding, ReplacesOrKeepsAnExistingFileAsAsked) {
  const auto image = test::imageOf(test::quadrants(8, 8));
  const test::Bytes precious(64, std::byte{0x42});
  struct Case {
    const char* name;
    ExistingFile existing;
    bool fileExists;
    // Empty means the write must succeed; otherwise this is the exact error text.
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"new file, keep", ExistingFile::Keep, false, std::nullopt},
      {"new file, replace", ExistingFile::Replace, false, std::nullopt},
      {"existing file, keep", ExistingFile::Keep, true, "already exists"},
      {"existing file, replace", ExistingFile::Replace, true, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case gets its own folder, so that a file written by one does not count as existing in
    // the next.
    const test::TemporaryFolder folder;
    const auto file = folder / "photo.png";
    if (c.fileExists) test::writeFile(file, precious);
    const auto encoded = encodeImageFile(*image, file, kDefaultEncodeQuality, c.existing);
    // Success maps to nullopt and failure to its text, so one comparison catches an unexpected
    // error, a missing error and a wrong message.
    EXPECT_EQ(encoded ? std::nullopt : std::optional(encoded.error()), c.error) << c.name;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"photo.png"}) << c.name;
    if (c.error) {
      EXPECT_EQ(test::readFile(file), precious) << c.name;
    } else {
      const auto decoded = decodeImageFile(file);
      ASSERT_TRUE(decoded) << c.name << ": " << decoded.error();
      EXPECT_EQ((*decoded)->storedWidth(), 8) << c.name;
    }
  }
}

TEST(Encoding, RefusesToWriteOverAFolderWhateverItIsAskedToDoWithAnExistingFile) {
  const auto image = test::imageOf(test::quadrants(8, 8));
  for (const ExistingFile existing : {ExistingFile::Keep, ExistingFile::Replace}) {
    const test::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "photo.png");
    const auto encoded = encodeImageFile(*image, folder / "photo.png", 92, existing);
    ASSERT_FALSE(encoded);
    EXPECT_EQ(encoded.error(), "is a folder");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"photo.png"});
    EXPECT_TRUE(std::filesystem::is_empty(folder / "photo.png"));
  }
}

// Keep also holds against a file that appears while the picture is being encoded: of writers
// racing for one name exactly one wins, and the file is that one's whole picture.
TEST(Encoding, KeepLetsExactlyOneOfRacingWritersWin) {
  constexpr int kWriters = 4;
  const test::TemporaryFolder folder;
  const auto file = folder / "race.png";
  std::vector<ImagePtr> images;
  // Each writer's picture has its own width, 1200 to 1203, which later tells whose file was kept.
  for (int i = 0; i < kWriters; ++i)
    images.push_back(test::imageOf(test::quadrants(1200 + i, 900)));
  // Sized before the threads start and never resized, so each thread can write its own element
  // without a lock. A default element counts as success, so every writer has to overwrite its own
  // before the winners are counted.
  std::vector<std::expected<void, std::string>> results(kWriters);
  std::latch start(kWriters);
  {
    // The block's end destroys the jthreads, which joins them; only then are the results read.
    std::vector<std::jthread> writers;
    for (int i = 0; i < kWriters; ++i) {
      // The index is captured by value because the loop changes it while the threads run.
      writers.emplace_back([&, i] {
        // Holds every writer until all four have arrived, so that their encodes overlap instead of
        // running one after another.
        start.arrive_and_wait();
        results[i] = encodeImageFile(*images[i], file, 92, ExistingFile::Keep);
      });
    }
  }
  int winners = 0;
  for (const auto& result : results) {
    if (result) {
      ++winners;
    } else {
      EXPECT_EQ(result.error(), "already exists");
    }
  }
  EXPECT_EQ(winners, 1);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"race.png"});
  const auto decoded = decodeImageFile(file);
  ASSERT_TRUE(decoded) << decoded.error();
  const int winner = static_cast<int>(
      std::ranges::find_if(results, [](const auto& r) { return r.has_value(); }) - results.begin());
  // If writer 2 won, the file must be 1202 pixels wide; any other width means that the reported
  // winner and the kept file disagree.
  EXPECT_EQ((*decoded)->storedWidth(), 1200 + winner);
}

// The file-size limit makes the write fail once the temporary file exists, as a full disk does.
// The caller learns the system's reason, and nothing is left behind.
TEST(Encoding, AFailedWriteNamesTheSystemsReasonAndLeavesNoTrace) {
  const test::TemporaryFolder folder;
  const auto file = folder / "noise.png";
  const test::Bytes precious(64, std::byte{0x42});
  test::writeFile(file, precious);
  cv::Mat noise(256, 256, CV_8UC4);
  // Random bytes hardly compress: the 256 × 256 × 4 = 262144 bytes stay far above the 4096-byte
  // limit set below. The upper bound of 256 is exclusive.
  cv::randu(noise, 0, 256);

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Only the soft limit is lowered. Keeping the hard limit lets an unprivileged process raise the
  // soft one again afterwards.
  const rlimit small{4096, previous.rlim_max};
  // By default this signal ends the process, and the test run with it, so it must be ignored
  // before the limit takes effect.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // a write past it fails with EFBIG
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto encoded = encodeImageFile(*test::imageOf(noise), file);
  // Limit and handler are restored before the first check on the result, because a failing ASSERT
  // returns at once and would leave both in force for later tests.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_FALSE(encoded);
  EXPECT_EQ(encoded.error(), "cannot write the file: File too large");
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"noise.png"});
  EXPECT_EQ(test::readFile(file), precious);
}

// A refused write leaves the folder exactly as it was: no new file, no temporary file, and an
// existing file of that name untouched.
TEST(Encoding, RefusalsLeaveTheFolderAsItWas) {
  const test::TemporaryFolder folder;
  const auto image = test::imageOf(test::quadrants(8, 8));
  const test::Bytes precious(64, std::byte{0x42});
  struct Case {
    std::string name;
    // Borrowed: the pictures are owned by image and wide, which outlive the table.
    const Image* image;
    int quality;
    std::string reason;
  };
  // One row of 16384 columns, a single pixel over WebP's limit, while costing only 64 KB.
  const auto wide = test::imageOf(cv::Mat(1, 16384, CV_8UC4, test::kGrey));
  const Case cases[] = {
      {"picture.bmp", image.get(), 92, "unsupported output format '.bmp'"},
      {"picture.tiff", image.get(), 92, "unsupported output format '.tiff'"},
      {"picture", image.get(), 92, "no file extension to choose a format by"},
      {"missing folder/picture.png", image.get(), 92, "the folder does not exist"},
      {"picture.jpg", image.get(), 0, "quality 0 is outside 1…100"},
      {"picture.webp", image.get(), 101, "quality 101 is outside 1…100"},
      {"picture.webp", wide.get(), 92, "WebP images can be at most 16383 pixels on a side"},
  };
  for (const Case& c : cases) {
    const auto target = folder / c.name;
    // The name with a slash lies in a folder that must stay missing, so no old file can be placed
    // there.
    if (c.name.find('/') == std::string::npos) test::writeFile(target, precious);
    const auto encoded = encodeImageFile(*c.image, target, c.quality);
    ASSERT_FALSE(encoded) << c.name;
    EXPECT_EQ(encoded.error(), c.reason) << c.name;
    if (c.name.find('/') == std::string::npos) {
      EXPECT_EQ(test::readFile(target), precious) << c.name;
      EXPECT_EQ(folder.entries(), std::vector<std::string>{c.name});
      // The folder is shared by all cases, so the old file has to go before the next listing is
      // compared.
      std::filesystem::remove(target);
    } else {
      EXPECT_TRUE(folder.entries().empty()) << c.name;
    }
  }
}

TEST(Encoding, ExtensionListsAgreeWithWhatTheCodecDoes) {
  const test::TemporaryFolder folder;
  const auto image = test::imageOf(test::quadrants(8, 8));
  for (const std::string_view extension : kEncodableExtensions) {
    const auto file = folder / ("picture" + std::string(extension));
    EXPECT_TRUE(hasEncodableExtension(file)) << extension;
    const auto encoded = encodeImageFile(*image, file);
    ASSERT_TRUE(encoded) << extension << ": " << encoded.error();
    // Ties the two lists together: whatever can be saved must also be offered for opening.
    EXPECT_NE(std::ranges::find(kDecodableExtensions, extension), kDecodableExtensions.end())
        << extension << " is written but not offered for opening";
  }
  // Only the last extension counts, so "picture.jpg.txt" is refused. For std::filesystem, ".png"
  // is a name with a leading dot and no extension at all.
  for (const char* name : {"picture.bmp", "picture", "picture.jpg.txt", ".png"}) {
    EXPECT_FALSE(hasEncodableExtension(name)) << name;
  }
  EXPECT_TRUE(hasEncodableExtension("Picture.WebP"));
}

}  // namespace
}  // namespace drawlume
