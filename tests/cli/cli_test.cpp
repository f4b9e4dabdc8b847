/*
 * Runs the command-line program as a child process and judges it by its exit status, its two
 * output streams and the files it leaves behind. Tests start it through cli(), or through
 * testing::runProgram and its relatives when they need a memory limit, standard input or several
 * runs at once, and then decode the results and compare them with difference(). The Cli fixture
 * writes a small photo for each test, while EveryLook and CliWithLittleMemory share one folder per
 * suite. Status 0 stands for success, 1 for a run that failed on its files or memory, and 2 for
 * wrong usage.
 */
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <thread>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "cli/looks.h"
#include "platform/imaging/codec.h"
#include "tests/cli/run_program.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/fixture_images.h"
#include "tests/platform/imaging/tagged_photo.h"

namespace drawlume {
namespace cli {

// Test names and failures show a look as `list` prints it.
void PrintTo(const Look& look, std::ostream* out) { *out << describeLook(look); }

}  // namespace cli
namespace {

using testing::ProgramResult;
using testing::TemporaryFolder;

// The arguments leave out the program's name. The path of the program is a macro set by the build,
// so the tests run the binary they were built with.
ProgramResult cli(const std::vector<std::string>& arguments) {
  return testing::runProgram(DRAWLUME_CLI, arguments);
}

// A final newline adds no empty line: "a\nb\n" gives two entries and an empty text gives none.
// That lets tests compare the size of the result with the number of printed lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// Names of the files in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives entries in no specified order, so two listings can only be compared
  // once sorted.
  std::ranges::sort(names);
  return names;
}

// Errors are exactly one line that starts with the program's name.
void expectOneErrorLine(const ProgramResult& result, const std::string& mentioning) {
  const auto errorLines = lines(result.err);
  // Stops here when there is no line at all, since the checks below read the first one.
  ASSERT_EQ(errorLines.size(), 1u) << result.err;
  // Searching backwards from position 0 can only match at the very start, which makes this a test
  // for a prefix.
  EXPECT_EQ(errorLines[0].rfind("drawlume-cli: ", 0), 0u) << result.err;
  // An empty `mentioning` is found in any line, so callers that pass "" check only the count and
  // the prefix.
  EXPECT_NE(errorLines[0].find(mentioning), std::string::npos) << result.err;
}

// Mean and largest difference of two pictures of one size over their colour channels, in levels.
struct Difference {
  double mean = 0;
  // Shows a single wrong pixel that the mean hides: one channel off by 50 in a picture of 96 by 64
  // moves the mean by only 50 / 18432, less than 0.003.
  double largest = 0;
};

// Both pictures must have the same size, because absdiff throws on arrays that do not match.
// Callers therefore compare sizes first where these could differ. Alpha is dropped before
// comparing, so a difference in transparency alone counts as none.
Difference difference(const Image& a, const Image& b) {
  cv::Mat first;
  cv::Mat second;
  cv::cvtColor(a.storedPixels(), first, cv::COLOR_BGRA2BGR);
  cv::cvtColor(b.storedPixels(), second, cv::COLOR_BGRA2BGR);
  cv::Mat absolute;
  cv::absdiff(first, second, absolute);
  const cv::Scalar channelMeans = cv::mean(absolute);
  double largest = 0;
  // minMaxLoc accepts positions only for one channel, so the three colour channels are viewed as
  // one channel with three times the columns. No pixels are copied for this.
  cv::minMaxLoc(absolute.reshape(1), nullptr, &largest);
  // The fourth entry of the scalar is unused for three channels. Channel means of 3, 6 and 0 give
  // a mean difference of 3.
  return {(channelMeans[0] + channelMeans[1] + channelMeans[2]) / 3, largest};
}

// Fully saturated hues across, from full brightness at the top to a quarter of it at the bottom:
// every channel takes both extremes and the values between, so a change of colour, of tone or a
// drawing over it shows.
ImagePtr hueSweep(int width, int height) {
  // OpenCV stores an 8-bit hue in half degrees, 0 to 179. With a width of 64 the last column gets
  // 180 * 63 / 64 = 177, so the hue never wraps round. The brightness falls from 255 in the first
  // row to 255 - 191 = 64 in the last. The height must be at least 2, because the brightness is
  // divided by height - 1.
  cv::Mat hsv(height, width, CV_8UC3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      hsv.at<cv::Vec3b>(y, x) = {static_cast<uchar>(180 * x / width), 255,
                                 static_cast<uchar>(255 - 191 * y / (height - 1))};
    }
  }
  cv::Mat bgr;
  cv::Mat bgra;
  cv::cvtColor(hsv, bgr, cv::COLOR_HSV2BGR);
  cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(bgra), true));
}

// Reads the bytes unchanged, so comparing two results shows whether a file was touched. A file
// that cannot be opened gives an empty string.
std::string contents(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// The photo is written anew before each test. Its 96 by 64 pixels are not square, so a result with
// its sides swapped fails the size checks.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    photo_ = folder_.path() / "photo.png";
    ASSERT_TRUE(encodeImageFile(*testing::cornerMarkedImage(96, 64), photo_));
  }
  // Only builds the path; nothing is created, and the tests use it for files that must not exist
  // too.
  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

  TemporaryFolder folder_;
  std::filesystem::path photo_;
};

// The columns of a `list` line: runs of two or more spaces separate them, an empty one vanishes.
std::vector<std::string> columns(const std::string& line) {
  std::vector<std::string> result;
  // With "noir  Monochrome finish" the first gap is at 4, so "noir" is taken and start moves to 6.
  // No further double space follows, so the rest is one column, its single space kept. If only
  // spaces remain, find_first_not_of gives npos, which ends the loop.
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t gap = line.find("  ", start);
    const std::size_t end = gap == std::string::npos ? line.size() : gap;
    if (end > start) result.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(' ', end);
  }
  return result;
}

TEST(CliList, PrintsEveryLookInOrderWithItsTitle) {
  const auto result = cli({"list"});
  EXPECT_EQ(result.status, 0);
  const auto looks = lines(result.out);
  ASSERT_EQ(looks.size(), 12u + 16u + 17u + 5u + 1u);
  struct Case {
    std::size_t line;
    std::vector<std::string> columns;
  };
  // Versions and the finish have no name of their own besides the title, so their empty column
  // vanishes and fewer strings are expected. Version numbers start at 1, the others at 0.
  for (const Case& c : {Case{0, {"sketch/0", "Sketch_2", "Graphite"}},
                        Case{11, {"sketch/11", "ColorFul_Rounded_Art", "Halftone"}},
                        Case{12, {"color/0", "Blue_Feather_Curve", "Blue feathers"}},
                        Case{27, {"color/15", "Golden_Sketch_1", "Golden ink"}},
                        Case{28, {"filter/0", "None", "No Filter"}},
                        Case{44, {"filter/16", "CIWhitePointAdjust", "White Point Adjust"}},
                        Case{45, {"version/1", "Black and white 1"}},
                        Case{49, {"version/5", "Black and white 5"}},
                        Case{50, {"noir", "Monochrome finish"}}}) {
    EXPECT_EQ(columns(looks[c.line]), c.columns) << looks[c.line];
  }
}

TEST(CliHelp, HelpAndVersionGoToStandardOutput) {
  for (const std::string flag : {"--help", "-h", "help"}) {
    SCOPED_TRACE(flag);
    const auto result = cli({flag});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // The usage text must begin with this line, not merely contain it.
    EXPECT_EQ(result.out.rfind("usage: drawlume-cli list\n", 0), 0u) << result.out;
    for (const std::string mentioned : {"apply", "--all", "sheet", "check-models", "--detail",
                                        "--strength", "--keep-colors", "--force", "--version"}) {
      EXPECT_NE(result.out.find(mentioned), std::string::npos) << mentioned;
    }
  }
  const auto version = cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  // The version is a macro joined to the text as a string literal, so the expectation follows the
  // build.
  EXPECT_EQ(version.out, "drawlume-cli " DRAWLUME_VERSION "\n");
}

TEST_F(Cli, WrongUsageExitsWithTwo) {
  const std::string photo = photo_.string();
  const std::string out = file("out.png").string();
  // Each case breaks one rule of the command line. Some go one step past a range, such as
  // sketch/12 after the twelve sketches 0 to 11, version/6, or a strength of 101. Others leave out
  // a value, repeat an option, or give `sheet` an option that belongs to `apply`. With the output
  // named out.png even a matching --format png is refused.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"paint"},
      {"list", "extra"},
      {"apply", "sketch/0", photo},
      {"apply", "sketch/12", photo, "-o", out},
      {"apply", "sketch/Sketch_Lite_Shade", photo, "-o", out},
      {"apply", "noir/1", photo, "-o", out},
      {"apply", "version/6", photo, "-o", out},
      {"apply", "sketch/0", photo, "-o", file("out.bmp").string()},
      {"apply", "sketch/0", photo, "-o"},
      {"apply", "--bogus", "sketch/0", photo, "-o", out},
      {"apply", "--all", "-o", out},
      {"apply", "sketch/0", photo, "-o", out, "--quality", "50"},
      {"apply", "sketch/0", photo, "-o", out, "--detail", "medium"},
      {"apply", "sketch/0", photo, "-o", out, "--detail", "High"},
      {"apply", "sketch/0", photo, "-o", out, "--detail"},
      {"apply", "--all", photo, "-o", out, "--detail", "ultra"},
      {"sheet", photo, "-o", out, "--detail", "high"},
      {"sheet", photo},
      {"sheet", "-o", out},
      {"sheet", photo, "-o", out, "--columns", "0"},
      {"sheet", photo, "-o", out, "--cell", "5000"},
      {"sheet", photo, "-o", out, "--quality"},
      {"sheet", "--all", photo, "-o", out},
      {"apply", "sketch/0", photo, "-o", out, "--strength", "101"},
      {"apply", "sketch/0", photo, "-o", out, "--strength", "half"},
      {"apply", "sketch/0", photo, "-o", out, "--strength"},
      {"sheet", photo, "-o", out, "--strength", "50"},
      {"sheet", photo, "-o", out, "--keep-colors"},
      {"sheet", photo, "-o", out, "--strip-metadata"},
      {"--bogus"},
      {"-x"},
      {"--help", "apply"},
      {"--version", "2"},
      {"list", "--xml"},
      {"check-models", "--json", "--json"},
      {"apply", "sketch/0", photo, "-o", out, "--format", "gif"},
      {"apply", "sketch/0", photo, "-o", out, "--format", "png"},
      {"apply", "sketch/0", photo, "-o", out, "--format"},
      {"apply", "--all", photo, "-o", "-"},
      {"apply", "sketch/0", photo, photo, "-o", "-"},
      {"apply", "sketch/0", "-", photo, "-o", out},
      {"apply", "--all", photo, "-o", out, "--jobs", "0"},
      {"apply", "--all", photo, "-o", out, "-j", "257"},
      {"apply", "--all", photo, "-o", out, "-j"},
      {"sheet", photo, "-o", out, "--jobs", "2"},
      {"sheet", photo, "-o", out, "--quiet"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const auto result = cli(arguments);
    // Status 2 keeps a mistake on the command line apart from status 1, which a well-formed
    // command gets when its files fail.
    EXPECT_EQ(result.status, 2);
    expectOneErrorLine(result, "");
    EXPECT_EQ(result.out, "");
    // A refused command must not leave a result behind. All cases share this path, so a file made
    // by one case would fail the following ones too.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(Cli, AppliesALookByNumberOrNameAtThePhotosSize) {
  for (const std::string look : {"sketch/0", "sketch/Sketch_2", "color/Pink_Rose_Style",
                                 "filter/11", "filter/CIColorInvert", "version/3", "noir"}) {
    SCOPED_TRACE(look);
    const auto output = file("out.png");
    // Every look writes to the same out.png, so --force is needed from the second round on.
    const auto result = cli({"apply", look, photo_.string(), "-o", output.string(), "--force"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto written = decodeImageFile(output);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ((*written)->size(), (Size{96, 64}));
  }
}

// A result keeps the photo's tags (upright, without the thumbnail) unless --strip-metadata, for one
// look and for --all; metadata that cannot be read costs the result only that, with one line.
TEST_F(Cli, ResultsKeepThePhotosMetadataUnlessStripped) {
  const auto tagged = file("tagged.jpg");
  test::writeTaggedPhoto(tagged);
  auto result = cli({"apply", "filter/11", tagged.string(), "-o", file("kept.jpg").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  auto tags = test::metadataTags(file("kept.jpg"));
  EXPECT_EQ(tags["Exif.Image.Model"], "L-12");
  EXPECT_EQ(tags["Exif.Photo.LensModel"], "50mm f/1.8");
  EXPECT_EQ(tags["Exif.Image.Copyright"], "(c) Ada Example");
  EXPECT_EQ(tags["Iptc.Application2.Byline"], "Ada Example");
  // Orientation 1 means that the pixels are to be shown as stored. Any other value would make
  // viewers turn a picture that is already upright.
  EXPECT_EQ(tags["Exif.Image.Orientation"], "1");
  EXPECT_FALSE(tags.contains("thumbnail"));

  result = cli({"apply", "filter/11", tagged.string(), "-o", file("bare.png").string(),
                "--strip-metadata"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(test::metadataTags(file("bare.png")).empty());
  std::filesystem::create_directory(file("all"));
  result = cli({"apply", "--all", tagged.string(), "-o", file("all").string(), "--strip-metadata"});
  ASSERT_EQ(result.status, 0) << result.err;
  int written = 0;
  // The loop also visits the contact sheet, so that has to be free of tags as well.
  for (const auto& entry : std::filesystem::directory_iterator(file("all"))) {
    EXPECT_TRUE(test::metadataTags(entry.path()).empty()) << entry.path();
    ++written;
  }
  // An empty folder would pass the loop above without a single check, so the results are counted.
  EXPECT_GT(written, 1);

  // An Exif segment that claims more than it holds.
  std::string damaged = contents(tagged);
  const std::size_t exif = damaged.find("Exif");
  ASSERT_NE(exif, std::string::npos);
  // In a JPEG the marker "Exif" and two zero bytes come first, six bytes in all, and then the
  // eight-byte TIFF header. That header is replaced by one whose first directory lies at offset
  // 0x7ffffff0, far past the end of the segment. The length 8 is given because the literal
  // contains a zero byte, at which the string would otherwise end.
  damaged.replace(exif + 6, 8, std::string("MM\0\x2a\x7f\xff\xff\xf0", 8));
  std::ofstream(file("damaged.jpg"), std::ios::binary) << damaged;
  result = cli({"apply", "filter/11", file("damaged.jpg").string(), "-o",
                file("from-damaged.jpg").string()});
  // Unreadable metadata is no failure: the status stays 0 and the picture is still written.
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(decodeImageFile(file("from-damaged.jpg")));
}

// Strength mixes the look with the photo in linear light and --keep-colors gives the look the
// photo's colours, for one look and for --all alike.
TEST_F(Cli, StrengthAndKeepColorsMixTheLookWithThePhoto) {
  const auto sweep = file("sweep.png");
  // PNG is lossless, so differences measured below come from the program's mixing and not from
  // storing the photo.
  ASSERT_TRUE(encodeImageFile(*hueSweep(64, 32), sweep));
  const auto photo = decodeImageFile(sweep);
  ASSERT_TRUE(photo);
  // Runs one look on the sweep and returns the decoded result, or null when it could not be read.
  // The same output file is written again on each call, hence --force, and each picture is decoded
  // before the next call replaces it.
  const auto apply = [&](const std::string& look, std::vector<std::string> options) {
    std::vector<std::string> arguments{"apply", look, sweep.string(), "-o",
                                       file("mixed.png").string(), "--force"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const auto result = cli(arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    const auto written = decodeImageFile(file("mixed.png"));
    EXPECT_TRUE(written);
    return written ? *written : ImagePtr();
  };
  const ImagePtr photoAgain = apply("filter/CIColorInvert", {"--strength", "0"});
  ASSERT_TRUE(photoAgain);
  // Strength 0 has to give back the exact pixels, so the largest difference is checked and not the
  // mean.
  EXPECT_EQ(difference(**photo, *photoAgain).largest, 0);
  // Half of a colour and its inverse is never the grey a mix of the stored numbers would give.
  const ImagePtr half = apply("filter/CIColorInvert", {"--strength", "50"});
  ASSERT_TRUE(half);
  // Half strength must also be clearly different from the full look, or the option could have been
  // ignored.
  EXPECT_GT(difference(*half, *apply("filter/CIColorInvert", {})).mean, 20);
  // The top left pixel of the sweep is pure red, and its inverse is cyan. Half of each in linear
  // light is 0.5 per channel, stored as about 188, whereas averaging the stored numbers gives
  // about 128. The limit of 150 lies between the two.
  const cv::Vec4b middle = half->storedPixels().at<cv::Vec4b>(0, 0);
  EXPECT_GT(std::min({middle[0], middle[1], middle[2]}), 150) << "mixed as light, not as numbers";
  // The black-and-white finish with the photo's colours is coloured again.
  const ImagePtr coloured = apply("noir", {"--keep-colors"});
  ASSERT_TRUE(coloured);
  // The plain finish loses all colour and so lies further from the colourful sweep than the one
  // that took its colours back.
  EXPECT_LT(difference(**photo, *coloured).mean, difference(**photo, *apply("noir", {})).mean);

  const auto out = file("all");
  const auto all = cli({"apply", "--all", sweep.string(), "-o", out.string(), "--strength", "0"});
  ASSERT_EQ(all.status, 0) << all.err;
  for (const std::string look : {"sketch-0-Sketch_2", "color-15-Golden_Sketch_1", "noir"}) {
    // Names are made of the photo's stem, the look's stem and .jpg. JPEG is lossy, so the photo
    // comes back only nearly, and a mean below 3 levels is allowed instead of the exact match
    // asked of the PNG above.
    const auto result = decodeImageFile(out / ("sweep-" + look + ".jpg"));
    ASSERT_TRUE(result) << look;
    EXPECT_LT(difference(**photo, **result).mean, 3) << look << " at strength 0 is the photo";
  }
}

TEST_F(Cli, DrawsSketchAndColourLooksAtEveryDetailLevelAtThePhotosSize) {
  for (const std::string look : {"sketch/Sketch_2", "color/Pink_Rose_Style"}) {
    for (const std::string detail : {"standard", "high", "full"}) {
      SCOPED_TRACE(look + " " + detail);
      const auto output = file("out.png");
      const auto result = cli({"apply", look, photo_.string(), "-o", output.string(), "--detail",
                               detail, "--force"});
      ASSERT_EQ(result.status, 0) << result.err;
      const auto written = decodeImageFile(output);
      ASSERT_TRUE(written) << written.error();
      // The level may alter how a look is drawn, but the result keeps the photo's size at each of
      // the three.
      EXPECT_EQ((*written)->size(), (Size{96, 64}));
    }
  }
}

TEST_F(Cli, NeverOverwritesTheInputAndAnExistingOutputOnlyWithForce) {
  const std::string original = contents(photo_);
  // --force allows replacing an existing result but never the input itself, so both rounds expect
  // the same refusal and an unchanged photo.
  for (const bool force : {false, true}) {
    std::vector<std::string> arguments{"apply", "filter/12", photo_.string(), "-o", photo_.string()};
    if (force) arguments.push_back("--force");
    const auto result = cli(arguments);
    EXPECT_EQ(result.status, 1);
    expectOneErrorLine(result, photo_.string());
    EXPECT_EQ(contents(photo_), original);
  }

  const auto existing = file("existing.jpg");
  // The text is no picture, so the check after the refusal shows that nothing was written, and the
  // decoding after --force shows that the file really was replaced.
  std::ofstream(existing) << "keep me";
  const auto refused = cli({"apply", "filter/12", photo_.string(), "-o", existing.string()});
  EXPECT_EQ(refused.status, 1);
  expectOneErrorLine(refused, "--force");
  EXPECT_EQ(contents(existing), "keep me");

  const auto forced =
      cli({"apply", "filter/12", photo_.string(), "-o", existing.string(), "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_TRUE(decodeImageFile(existing));
}

TEST_F(Cli, UnusableInputsGetOneLineAndNoOutput) {
  const std::string png = contents(photo_);
  struct Input {
    std::string name;
    std::string bytes;
    std::string shown;  // how the error line names it
  };
  // The truncated file still starts as a valid PNG and fails only when its picture data ends
  // early. The last two names hold a newline and a terminal control sequence; the error has to
  // show them escaped, because a raw newline would split the line in two and a raw escape would be
  // carried out by the terminal.
  const std::vector<Input> inputs = {
      {"empty.png", "", "empty.png"},
      {"noise.jpg", "\x13\x37 not an image at all \xff\xd8", "noise.jpg"},
      {"truncated.png", png.substr(0, png.size() / 2), "truncated.png"},
      {"text.png", "hello, world\n", "text.png"},
      {"two\nlines.png", "", "two\\nlines.png"},
      {"\x1B[2Kcleared line.png", "", "\\x1B[2Kcleared line.png"},
  };
  for (const auto& [name, bytes, shown] : inputs) {
    SCOPED_TRACE(shown);
    std::ofstream(file(name), std::ios::binary) << bytes;
    const auto output = file("out.jpg");
    const auto result = cli({"apply", "sketch/0", file(name).string(), "-o", output.string()});
    EXPECT_EQ(result.status, 1);
    expectOneErrorLine(result, shown);
    // No result may remain, not even a partial one. The output path is the same for each input, so
    // this also holds from round to round.
    EXPECT_FALSE(std::filesystem::exists(output));
  }
  // A file that does not exist ends like an unreadable one, with status 1 and not as wrong usage.
  const auto missing = cli({"apply", "noir", file("nowhere.png").string(), "-o",
                            file("out.jpg").string()});
  EXPECT_EQ(missing.status, 1);
  expectOneErrorLine(missing, "nowhere.png");
}

TEST_F(Cli, OddFileNamesReachTheProgramUnchanged) {
  for (const std::string name : {"with space.png", "fötö ✓.png", "-dash.png"}) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(photo_, file(name));
    const auto output = file("out " + name + ".jpg");
    // A name starting with a dash comes after "--".
    const auto result = cli({"apply", "noir", "-o", output.string(), "--", file(name).string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(output));
  }
  const auto dashed = cli({"apply", "noir", "-dash.png", "-o", file("x.jpg").string()});
  EXPECT_EQ(dashed.status, 2) << "an unknown option, not a file, without --";
}

// Every look run on its own through the program. A look that silently handed back the photo would
// still have the right size, so each result must also differ clearly from the photo; the one look
// that is defined to change nothing must give the photo back.
class EveryLook : public ::testing::TestWithParam<cli::Look> {
 protected:
  // The sweep is written once for the whole suite. The tests only read it, and each writes a
  // result named after its look, so they do not get in each other's way and need no --force.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TemporaryFolder>();
    ASSERT_TRUE(encodeImageFile(*hueSweep(120, 80), *folder_ / "sweep.png"));
  }
  // Releases the folder when the last look is done instead of leaving it to the destruction of
  // static objects at exit.
  static void TearDownTestSuite() { folder_.reset(); }

  static std::unique_ptr<TemporaryFolder> folder_;
};

// A static member that is not inline needs this one definition outside its class.
std::unique_ptr<TemporaryFolder> EveryLook::folder_;

// Mean difference in levels. The photo handed back through a lossless file differs by 0, a copy
// of it resampled on the way by a level or two; the subtlest look, the white-point shift, changes
// this fixture by about 7.
constexpr double kClearDifference = 4;

TEST_P(EveryLook, ChangesThePhotoUnlessItIsTheIdentity) {
  const cli::Look& look = GetParam();
  const std::string name = cli::describeLook(look);
  // filter/0, listed as "None", is the look that must give the photo back.
  const bool identity = look.kind == cli::LookKind::Filter && look.index == 0;
  const auto photo = *folder_ / "sweep.png";
  const auto output = *folder_ / (cli::lookFileStem(look) + ".png");
  const auto result =
      cli({"apply", name.substr(0, name.find(' ')), photo.string(), "-o", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const auto before = decodeImageFile(photo);
  const auto after = decodeImageFile(output);
  ASSERT_TRUE(before && after);
  // difference() needs equal sizes, so a mismatch ends the test here.
  ASSERT_EQ((*after)->size(), (*before)->size());
  const Difference changed = difference(**before, **after);
  if (identity) {
    // The largest difference is checked because a mean could hide a few changed pixels. One level
    // is left for rounding.
    EXPECT_LE(changed.largest, 1) << "mean difference " << changed.mean;
  } else {
    EXPECT_GT(changed.mean, kClearDifference);
  }
}

INSTANTIATE_TEST_SUITE_P(Cli, EveryLook, ::testing::ValuesIn(cli::allLooks()),
                         [](const ::testing::TestParamInfo<cli::Look>& param) {
                           // GoogleTest allows only letters, digits and underscores in a test
                           // name, so sketch-0-Sketch_2 becomes sketch_0_Sketch_2. The names must
                           // stay unique after the change.
                           std::string name = cli::lookFileStem(param.param);
                           std::ranges::replace(name, '-', '_');
                           return name;
                         });

TEST_F(Cli, ApplyAllWritesEveryLookAndASheetPerInput) {
  const auto second = file("second photo.png");
  std::filesystem::copy_file(photo_, second);
  const auto out = file("looks");
  const auto result = cli({"apply", "--all", photo_.string(), second.string(), "-o", out.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const std::string stem : {"photo", "second photo"}) {
    // The files are named by the input's stem and the look. The second input has a space in its
    // stem, which must reach the results as it is.
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-sketch-0-Sketch_2.jpg")));
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-color-15-Golden_Sketch_1.jpg")));
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-filter-16-CIWhitePointAdjust.jpg")));
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-version-5.jpg")));
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-noir.jpg")));
    EXPECT_TRUE(decodeImageFile(out / (stem + "-sheet.jpg")));
  }
  const auto count = std::distance(std::filesystem::directory_iterator(out),
                                   std::filesystem::directory_iterator());
  // Each of the two photos gives 51 looks and one sheet, 104 files in all. The exact count also
  // shows that no temporary file stays behind.
  EXPECT_EQ(count, 2 * (51 + 1));

  const auto again = cli({"apply", "--all", photo_.string(), "-o", out.string()});
  EXPECT_EQ(again.status, 1) << "existing results are kept without --force";
}

// Two jobs write the same files as one, with the same pictures in them.
TEST_F(Cli, JobsChangeOnlyHowManyResultsAreMadeAtATime) {
  const auto second = file("second.png");
  ASSERT_TRUE(encodeImageFile(*hueSweep(80, 60), second));
  std::vector<std::vector<std::string>> written;
  for (const std::string jobs : {"1", "2"}) {
    const auto out = file("jobs-" + jobs);
    const auto result = cli({"apply", "--all", photo_.string(), second.string(), "-o",
                             out.string(), "--jobs", jobs, "--quiet"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    written.push_back(namesIn(out));
  }
  // Listings of equal but too small size would pass the comparison alone, so the full count of 2 *
  // 52 = 104 is checked first.
  ASSERT_EQ(written[0].size(), 2u * (51 + 1));
  ASSERT_EQ(written[0], written[1]);
  for (const auto& name : written[0]) {
    const auto one = decodeImageFile(file("jobs-1") / name);
    const auto two = decodeImageFile(file("jobs-2") / name);
    ASSERT_TRUE(one && two) << name;
    ASSERT_EQ((*one)->size(), (*two)->size()) << name;
    // Pictures are compared instead of bytes, and a mean below half a level leaves room for
    // rounding but not for a mixed-up result.
    EXPECT_LT(difference(**one, **two).mean, 0.5) << name;
  }
}

// Jobs that decode and encode on threads of their own end cleanly: a worker thread that used the
// image codecs first was once taken for the main thread and its data freed twice at exit, which
// aborted about every second run.
TEST_F(Cli, ManyJobsEndCleanlyRunAfterRun) {
  const auto second = file("second.png");
  ASSERT_TRUE(encodeImageFile(*hueSweep(80, 60), second));
  // If about every second run aborted, eight clean runs in a row would happen by chance only once
  // in 2^8 = 256 times. The look that changes nothing leaves reading and writing as the main work.
  for (int run = 0; run < 8; ++run) {
    const auto out = file("run-" + std::to_string(run));
    const auto result = cli({"apply", "filter/0", photo_.string(), second.string(), "-o",
                             out.string(), "--jobs", "2"});
    // An abort at exit shows as a status other than 0, even when both results have already been
    // written.
    ASSERT_EQ(result.status, 0) << "run " << run << ": " << result.err;
  }
}

TEST_F(Cli, OneLookOnManyPhotosNamesEachResultAsApplyAllDoes) {
  const auto second = file("second.png");
  ASSERT_TRUE(encodeImageFile(*hueSweep(80, 60), second));
  const auto out = file("sepia");
  // With more than one photo, -o names a folder, which the program creates. The look is given by
  // name here and by number below, and both must lead to the same file name.
  const auto result =
      cli({"apply", "filter/CISepiaTone", photo_.string(), second.string(), "-o", out.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(namesIn(out),
            (std::vector<std::string>{"photo-filter-11-CISepiaTone.jpg",
                                      "second-filter-11-CISepiaTone.jpg"}));
  const auto alone = file("alone.jpg");
  ASSERT_EQ(cli({"apply", "filter/11", second.string(), "-o", alone.string()}).status, 0);
  const auto batch = decodeImageFile(out / "second-filter-11-CISepiaTone.jpg");
  const auto single = decodeImageFile(alone);
  ASSERT_TRUE(batch && single);
  // One photo with a file name for -o and the same photo in a batch must give the same picture.
  EXPECT_LT(difference(**batch, **single).mean, 0.01);

  const auto again = cli({"apply", "filter/11", photo_.string(), second.string(), "-o",
                          out.string()});
  EXPECT_EQ(again.status, 1) << "existing results are kept without --force";
  // Both results exist already, yet the refusal must stay a single line.
  expectOneErrorLine(again, "already exists");
}

// "-" reads the photo from standard input and writes the result to standard output, in the
// format --format names, the same picture as a file of that format holds.
TEST_F(Cli, StandardInputAndOutputCarryThePictures) {
  struct Case {
    std::string format;
    std::string magic;
  };
  // The first bytes identify the format: FF D8 FF for JPEG, 89 and "PNG" for PNG, and "RIFF" for
  // the container that holds WebP.
  for (const Case& c : {Case{"jpg", "\xFF\xD8\xFF"}, Case{"png", "\x89PNG"},
                        Case{"webp", "RIFF"}}) {
    SCOPED_TRACE(c.format);
    const auto result = testing::runProgram(
        DRAWLUME_CLI, {"apply", "filter/12", "-", "-o", "-", "--format", c.format},
        {.addressSpace = 0, .environment = {}, .standardInput = photo_.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind(c.magic, 0), 0u);
    // The output is viewed as bytes without a copy, so `result` has to stay alive while it is
    // decoded.
    const auto streamed = decodeImageData(std::as_bytes(std::span(result.out)));
    const auto reference = file("reference." + c.format);
    ASSERT_EQ(cli({"apply", "filter/12", photo_.string(), "-o", reference.string()}).status, 0);
    const auto written = decodeImageFile(reference);
    // The message is built only on failure, when at least one of the two holds an error, and it
    // picks the one that does.
    ASSERT_TRUE(streamed && written) << (streamed ? written.error() : streamed.error());
    ASSERT_EQ((*streamed)->size(), (*written)->size());
    // No difference is allowed even for the lossy formats, since the same pixels go through the
    // same encoding on both ways.
    EXPECT_EQ(difference(**streamed, **written).largest, 0);
  }
  const auto empty = file("empty");
  // Creates a file of no bytes, so the program meets the end of its standard input at once.
  std::ofstream(empty).close();
  const auto result = testing::runProgram(DRAWLUME_CLI, {"apply", "noir", "-", "-o", "-"},
                                          {.addressSpace = 0, .environment = {},
                                           .standardInput = empty.string()});
  EXPECT_EQ(result.status, 1);
  expectOneErrorLine(result, "standard input");
  EXPECT_EQ(result.out, "") << "nothing is written when the photo cannot be read";
}

TEST_F(Cli, ApplyAllGivesInputsSharingAStemNamesOfTheirOwn) {
  // Three pictures of different sizes, so each result shows which input it came from; the third's
  // stem is what a numbered name for the other two would look like.
  std::filesystem::create_directories(file("a"));
  std::filesystem::create_directories(file("b"));
  std::filesystem::create_directories(file("c"));
  const std::vector<std::pair<std::filesystem::path, Size>> inputs = {
      {file("a/photo.png"), {96, 64}},
      {file("b/photo.jpg"), {64, 96}},
      {file("c/photo-1.png"), {80, 80}},
  };
  std::vector<std::string> arguments{"apply", "--all"};
  for (const auto& [input, size] : inputs) {
    ASSERT_TRUE(encodeImageFile(
        *testing::cornerMarkedImage(int(size.width), int(size.height)), input));
    arguments.push_back(input.string());
  }
  const auto out = file("looks");
  arguments.insert(arguments.end(), {"-o", out.string()});
  // The third input is the only one with the stem photo-1 and keeps it. The other two share the
  // stem photo, so they are numbered in the order given, skipping the 1 already taken: photo-2 for
  // the first and photo-3 for the second.
  const std::vector<std::pair<std::string, Size>> expected = {
      {"photo-2", {96, 64}}, {"photo-3", {64, 96}}, {"photo-1", {80, 80}}};
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "again with --force" : "first run");
    // The second round adds --force and writes into the same folder. Numbering that depended on
    // files already there would give new names, and the count would rise above 3 * 52 = 156.
    if (force) arguments.push_back("--force");
    const auto result = cli(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto count = std::distance(std::filesystem::directory_iterator(out),
                                     std::filesystem::directory_iterator());
    EXPECT_EQ(count, 3 * (51 + 1));
    for (const auto& [name, size] : expected) {
      SCOPED_TRACE(name);
      for (const std::string look : {"sketch-0-Sketch_2", "filter-0-None", "noir"}) {
        const auto written = decodeImageFile(out / (name + "-" + look + ".jpg"));
        ASSERT_TRUE(written) << look << ": " << written.error();
        // The three sizes differ, so a result made from the wrong input fails here even if its
        // name is right.
        EXPECT_EQ((*written)->size(), size) << look;
      }
      EXPECT_TRUE(decodeImageFile(out / (name + "-sheet.jpg")));
    }
  }
}

TEST_F(Cli, SheetLaysOutPicturesInTheAskedGrid) {
  const auto second = file("second.png");
  // A tall picture beside the wide one shows that the shape of a picture does not change the size
  // of its cell.
  ASSERT_TRUE(encodeImageFile(*testing::cornerMarkedImage(20, 80), second));
  const auto sheet = file("sheet.png");
  const auto result = cli({"sheet", photo_.string(), second.string(), photo_.string(), "-o",
                           sheet.string(), "--columns", "2", "--cell", "100"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto written = decodeImageFile(sheet);
  ASSERT_TRUE(written) << written.error();
  // Two columns and two rows of 100-pixel cells with their margins and label strips.
  EXPECT_EQ((*written)->size().width, 12 + 2 * (100 + 12));
  // Three pictures in two columns need two rows. The width is 12 + 2 * 112 = 236, and the height
  // is 12 + 2 * 138 = 288, where each row adds a label strip of 26 to the cell and its margin.
  EXPECT_EQ((*written)->size().height, 12 + 2 * (100 + 26 + 12));

  const auto broken = file("broken.png");
  std::ofstream(broken) << "not a picture";
  const auto refused = cli({"sheet", photo_.string(), broken.string(), "-o", file("x.png").string()});
  EXPECT_EQ(refused.status, 1);
  expectOneErrorLine(refused, "broken.png");
  // One unreadable picture refuses the whole sheet, although the first one could be read.
  EXPECT_FALSE(std::filesystem::exists(file("x.png")));
}

TEST_F(Cli, FileNamesAreBytesEvenWhenTheyAreNotText) {
  // The byte FF never occurs in valid UTF-8, so a name holding it survives only if the program
  // passes paths on as raw bytes.
  const std::string stem = "ph\xff" "oto";
  const auto input = file(stem + ".png");
  std::filesystem::copy_file(photo_, input);
  const auto output = file("out\xff.png");
  // The name the output would get if it passed through text on its way: U+FFFD for the bad byte.
  const auto lookalike = file("out\xef\xbf\xbd.png");
  std::ofstream(lookalike) << "keep me";

  const auto written = cli({"apply", "noir", input.string(), "-o", output.string()});
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_TRUE(decodeImageFile(output));
  // A changed lookalike would mean that the output's name had been converted to text on its way.
  EXPECT_EQ(contents(lookalike), "keep me");

  const std::string before = contents(output);
  // The check for an existing file must look at the raw name as well. If it looked for the
  // converted one, this run would replace the output.
  const auto refused = cli({"apply", "filter/11", input.string(), "-o", output.string()});
  EXPECT_EQ(refused.status, 1);
  expectOneErrorLine(refused, "--force");
  EXPECT_EQ(contents(output), before);

  const auto forced = cli({"apply", "filter/11", input.string(), "-o", output.string(), "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  // The look differs from the first run's, so a file that was really replaced cannot have the same
  // bytes.
  EXPECT_NE(contents(output), before);
  EXPECT_EQ(contents(lookalike), "keep me");

  const auto folder = file("all");
  const auto all = cli({"apply", "--all", input.string(), "-o", folder.string()});
  ASSERT_EQ(all.status, 0) << all.err;
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Names built from the input's stem have to carry the bad byte over too, for all 51 looks and
    // the sheet.
    EXPECT_EQ(entry.path().filename().string().rfind(stem + "-", 0), 0u) << entry.path();
    ++count;
  }
  EXPECT_EQ(count, 51u + 1u);
  EXPECT_TRUE(decodeImageFile(folder / (stem + "-noir.jpg")));

  const auto sheetFile = file("sheet\xff.jpg");
  const auto sheet = cli({"sheet", input.string(), "-o", sheetFile.string()});
  EXPECT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_TRUE(decodeImageFile(sheetFile));
  // The sheet is written by a different command, so the converted name is ruled out for it
  // separately.
  EXPECT_FALSE(std::filesystem::exists(file("sheet\xef\xbf\xbd.jpg")));
}

// Two runs that write the same new file at the same time: without --force the second to publish
// must not replace what the first wrote, whichever of the program's checks catches it.
TEST_F(Cli, OfTwoRunsOntoOneNewFileOnlyOneWritesItUnlessForced) {
  // Large enough that encoding takes a while, so both runs are past their start-up checks
  // before either publishes.
  const auto input = file("large.png");
  // The picture has 2400 * 1600 = 3.84 million pixels.
  ASSERT_TRUE(encodeImageFile(*hueSweep(2400, 1600), input));
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "with --force" : "without --force");
    const auto output = file("out.png");
    // The second round would otherwise start with the first round's file in place instead of a new
    // one. Removing a file that does not exist is no error.
    std::filesystem::remove(output);
    std::vector<std::string> arguments{"apply", "filter/11", input.string(), "-o",
                                       output.string()};
    if (force) arguments.push_back("--force");
    const auto results = testing::runProgramsTogether(DRAWLUME_CLI, {arguments, arguments});
    const auto succeeded = std::ranges::count(results, 0, &ProgramResult::status);
    // Without --force exactly one run may succeed. With it both do, and the later one replaces the
    // earlier result.
    EXPECT_EQ(succeeded, force ? 2 : 1);
    for (const auto& result : results) {
      if (result.status == 0) continue;
      EXPECT_EQ(result.status, 1);
      expectOneErrorLine(result, "already exists (use --force to replace it)");
    }
    EXPECT_TRUE(decodeImageFile(output));
    // The folder holds only the inputs and the result, so the run that lost has cleaned up after
    // itself.
    EXPECT_EQ(folder_.entries(), (std::vector<std::string>{"large.png", "out.png", "photo.png"}));
  }
}

// Whether `file` exists within a minute; checked every few milliseconds.
bool appears(const std::filesystem::path& file) {
  // The steady clock does not jump when the system time is set, so the limit stays a minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Interrupted while a result is being written, the program removes the hidden temporary file it
// was writing and ends as the signal would have ended it. The program is held once the temporary
// file is written in full, where it is about to be flushed to the disk and published.
TEST_F(Cli, ASignalWhileWritingRemovesTheTemporaryFile) {
  // Noise, so that the result's file is about as large as its pixels.
  cv::Mat noise(1500, 2000, CV_8UC4);
  // The upper bound is exclusive, so the bytes run from 0 to 255.
  cv::randu(noise, 0, 256);
  // Makes the noise opaque. The view has one row per pixel and one column per channel, so column 3
  // is the alpha of every pixel, and writing to it changes the matrix itself because both share
  // their data.
  noise.reshape(1, noise.rows * noise.cols).col(3).setTo(255);
  const auto input = file("noise.png");
  ASSERT_TRUE(encodeImageFile(Image(std::make_shared<const Bitmap>(std::move(noise), true)), input));
  const auto out = file("out");
  std::filesystem::create_directory(out);
  // The marker lies outside the output folder, so the listing below finds only what the program
  // writes there.
  const auto marker = file("flushing");
  // The sanitizers' runtime must otherwise be the first library loaded.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  // Options set by the caller are kept in front and joined with a colon: "a=1" gives
  // "ASAN_OPTIONS=a=1:verify_asan_link_order=0".
  const std::string asan = std::string("ASAN_OPTIONS=") +
                           (sanitizerOptions ? std::string(sanitizerOptions) + ":" : "") +
                           "verify_asan_link_order=0";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::testing::Message() << "signal " << signal);
    // A marker left by the previous signal would be taken for this run's, and the signal would be
    // sent too early.
    std::filesystem::remove(marker);
    // LD_PRELOAD puts a library in front of the system's own, which is how the program is held at
    // the flush. The marker's path reaches it through the environment.
    const auto running = testing::startProgram(
        DRAWLUME_CLI, {"apply", "filter/11", input.string(), "-o", (out / "result.png").string()},
        {.addressSpace = 0,
         .environment = {std::string("LD_PRELOAD=") + DRAWLUME_HELD_FLUSH,
                         "DRAWLUME_HELD_FLUSH_MARKER=" + marker.string(), asan},
         .standardInput = {}});
    // If the marker never appears, the child gets SIGKILL, which it cannot catch, and is collected
    // before the assertion ends the test. That way no process is left running.
    const bool held = appears(marker);
    std::vector<std::pair<std::string, std::uintmax_t>> writing;
    // The folder is listed while the program is held, because the file should be gone once the
    // signal has been handled.
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      writing.emplace_back(entry.path().filename().string(), entry.file_size());
    }
    ::kill(running.child, held ? signal : SIGKILL);
    const auto result = testing::finishProgram(running);
    ASSERT_TRUE(held) << result.err;
    ASSERT_EQ(writing.size(), 1u);
    const auto& [name, bytes] = writing[0];
    EXPECT_TRUE(name.starts_with(".drawlume-") && name.ends_with(".tmp")) << name;
    // Three random colour bytes per pixel hardly compress, so the file comes to about 9 million
    // bytes. The limit of 3 million is well below that and far above a file that was only begun.
    EXPECT_GT(bytes, 2000u * 1500u) << "the whole picture is written";
    // A process ended by a signal is reported as 128 plus its number, as shells do: 130 for
    // SIGINT, 143 for SIGTERM and 129 for SIGHUP.
    EXPECT_EQ(result.status, 128 + signal) << result.err;
    EXPECT_TRUE(std::filesystem::is_empty(out));
  }
}

// The program run with far less memory than a large picture's work needs.
class CliWithLittleMemory : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Skipping in SetUp keeps the test's body from running.
    GTEST_SKIP() << "a sanitized program reserves more address space than the limit would leave";
#endif
  }

  static void SetUpTestSuite() {
    folder_ = std::make_unique<TemporaryFolder>();
    // 96 MB decoded; one colour, so the file is small and quick to write and read.
    ASSERT_TRUE(encodeImageFile(*testing::uniformImage(6000, 4000, {40, 120, 200, 255}),
                                *folder_ / "large.png"));
  }
  static void TearDownTestSuite() { folder_.reset(); }

  // The default leaves room for the program and one decoded large picture with a little to spare,
  // not for three, nor for a filter's input and output together.
  static ProgramResult run(const std::vector<std::string>& arguments, std::size_t megabytes = 300) {
    // The shift turns mebibytes into bytes: 300 << 20 is 314,572,800.
    return testing::runProgram(
        DRAWLUME_CLI, arguments,
        {.addressSpace = megabytes << 20, .environment = {}, .standardInput = {}});
  }

  static std::unique_ptr<TemporaryFolder> folder_;
};

std::unique_ptr<TemporaryFolder> CliWithLittleMemory::folder_;

TEST_F(CliWithLittleMemory, RunningOutEndsWithOneLineAndLeavesNothing) {
  const auto photo = (*folder_ / "large.png").string();
  // At 200 the limit is 209,715,200 bytes. The decoded photo and a result of the same size take
  // 192,000,000, which leaves less than 18 million for the program itself. The outputs cover three
  // file formats and the looks both filters and a sketch.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"filter/1", "out.png"}, {"filter/15", "out.webp"}, {"sketch/0", "out.jpg"}};
  for (const auto& [look, output] : cases) {
    SCOPED_TRACE(look);
    // Room to decode the picture but not to make the look's result beside it.
    const auto result = run({"apply", look, photo, "-o", (*folder_ / output).string()}, 200);
    EXPECT_EQ(result.status, 1);
    expectOneErrorLine(result, "large.png");
    // The folder is shared by the suite, so this holds only because the other tests remove the
    // files they make.
    EXPECT_EQ(folder_->entries(), std::vector<std::string>{"large.png"});
  }
}

TEST_F(CliWithLittleMemory, SheetHoldsOnePictureAtATime) {
  const auto photo = (*folder_ / "large.png").string();
  const auto sheet = *folder_ / "sheet.jpg";
  // The same photo three times would take 288 MB if all were decoded at once, too much for the
  // default limit once the program itself is counted.
  const auto result = run({"sheet", photo, photo, photo, "-o", sheet.string(), "--cell", "100"});
  EXPECT_EQ(result.status, 0) << result.err;
  const auto written = decodeImageFile(sheet);
  ASSERT_TRUE(written) << written.error();
  // Without --columns the sheet is six cells wide even for three pictures: 12 + 6 * 112 = 684.
  EXPECT_EQ((*written)->size().width, 12 + 6 * (100 + 12));
  std::filesystem::remove(sheet);
}

TEST_F(CliWithLittleMemory, ApplyAllHoldsOneResultAtATime) {
  // The models take about 250 MB; the 51 results of this photo would take 300 MB more, while one
  // look at a time needs a few of them.
  const auto photo = *folder_ / "sweep.png";
  // Each result takes 1400 * 1050 * 4 bytes, about 5.9 MB, so 51 of them come to about 300 MB.
  ASSERT_TRUE(encodeImageFile(*hueSweep(1400, 1050), photo));
  const auto out = *folder_ / "looks";
  const auto result =
      run({"apply", "--all", photo.string(), "-o", out.string(), "--jobs", "1"}, 400);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(decodeImageFile(out / "sweep-sheet.jpg"));
  const auto count = std::distance(std::filesystem::directory_iterator(out),
                                   std::filesystem::directory_iterator());
  EXPECT_EQ(count, 51 + 1);
  // Leaves the shared folder as it was, for the test that expects to find only the large photo in
  // it.
  std::filesystem::remove_all(out);
  std::filesystem::remove(photo);
}

// list --json and check-models --json: one document each, every look with its title and every
// model with its sizes.
TEST(CliJson, ListAndCheckModelsGiveOneDocumentEach) {
  const auto listed = cli({"list", "--json"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  QJsonParseError error;
  // fromJson reports an error if anything but white space follows the document, so the check below
  // also shows that nothing else was printed.
  const auto looks = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out), &error)
                         .object()
                         .value("looks")
                         .toArray();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const auto all = cli::allLooks();
  // Equal counts let the loop compare entry by entry, which also fixes the order of the looks.
  ASSERT_EQ(static_cast<std::size_t>(looks.size()), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto look = looks[static_cast<qsizetype>(i)].toObject();
    EXPECT_EQ(look.value("look").toString().toStdString(), cli::lookKey(all[i]));
    EXPECT_EQ(look.value("file").toString().toStdString(), cli::lookFileStem(all[i]));
    EXPECT_FALSE(look.value("title").toString().isEmpty()) << cli::lookKey(all[i]);
    EXPECT_TRUE(look.value("description").isString());
    // The name must be null exactly for looks without one. A key left out altogether is undefined
    // and not null, so it fails for those looks.
    EXPECT_EQ(look.value("name").isNull(), all[i].name.empty());
  }
  EXPECT_EQ(looks[0].toObject().value("title").toString(), "Graphite");
  EXPECT_EQ(looks[0].toObject().value("index").toInt(), 0);
  // The last look, the monochrome finish, is the only one of its kind and therefore has no number.
  EXPECT_TRUE(looks[looks.size() - 1].toObject().value("index").isNull());

  const auto checked = cli({"check-models", "--json"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  const auto models = QJsonDocument::fromJson(QByteArray::fromStdString(checked.out), &error)
                          .object()
                          .value("models")
                          .toArray();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  // The count matches the plain listing of check-models in the next test, so the two forms have to
  // be changed together.
  ASSERT_EQ(models.size(), 25);
  EXPECT_EQ(models[0].toObject().value("name").toString(), "Sketch_2");
  for (const auto& model : models) {
    EXPECT_TRUE(model.toObject().value("ok").toBool());
    // A missing object or key reads as 0 and fails here, so the output's size really has to be
    // given.
    EXPECT_GT(model.toObject().value("output").toObject().value("width").toInt(), 0);
  }
}

TEST(CliCheckModels, LoadsAndRunsEveryBundle) {
  const auto result = cli({"check-models"});
  EXPECT_EQ(result.status, 0) << result.err;
  const auto printed = lines(result.out);
  ASSERT_EQ(printed.size(), 25u) << result.out;
  // The space after the name keeps a longer name with the same beginning from matching.
  EXPECT_EQ(printed.front().rfind("Sketch_2 ", 0), 0u);
  EXPECT_EQ(printed.back().rfind("enhance ", 0), 0u);
  EXPECT_NE(printed.back().find("1024"), std::string::npos) << printed.back();
}

}  // namespace
}  // namespace drawlume
