// The user's own looks through drawlume-cli: listed or refused, applied at every detail level,
// taken into `apply --all` and `check-models`.
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "platform/imaging/codec.h"
#include "tests/cli/run_program.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/user_look_fixtures.h"

namespace drawlume {
namespace {

using testing::ProgramResult;
using testing::TemporaryFolder;
using testing::UserNetwork;

// One entry of the styles folder and what `list` makes of it: its columns (as `columns` joins
// them), or a piece of the reason it is refused on standard error.
struct Entry {
  std::string name;
  UserNetwork network;
  // Empty for a network that must be refused. The tests branch on this field, and refusal is read
  // only when it is empty.
  std::string listed;
  std::string refusal;
};

// In name order, so the numbers follow the table's listed rows.
const Entry kEntries[] = {
    {"Any_Size", UserNetwork::AnySizeUnit, "mine/0 | Any_Size | Negative, any size", ""},
    {"Blue", UserNetwork::NhwcBgr, "mine/1 | Blue | Blue only", ""},
    {"Broken", UserNetwork::Damaged, "", "is not a valid network file"},
    {"External", UserNetwork::ExternalData, "", "keeps its data in another file"},
    {"Gone", UserNetwork::Missing, "", "missing"},
    {"Grey", UserNetwork::NotImage, "", "is not an image-to-image network"},
    {"Hardmax", UserNetwork::FailsToRun, "", "cannot be loaded"},
    {"Huge", UserNetwork::TooLarge, "", "larger than 8192×8192"},
    {"Pair", UserNetwork::TwoImages, "", "has more than one image input"},
    // A shipped look's name makes a look of the user's own, not a replacement.
    {"Sketch_2", UserNetwork::ZooStyle, "mine/2 | Sketch_2 | Sketch 2", ""},
    {"Zoo_Style", UserNetwork::ZooStyle, "mine/3 | Zoo_Style | Zoo Style", ""},
};

// The newlines are dropped and a final one adds no empty entry, so empty text gives no lines and a
// single message gives exactly one, which the one-line error check relies on.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// A line of `list`'s columns, which runs of two or more spaces divide, joined with " | ".
std::string columns(const std::string& line) {
  // Single spaces survive, so a title such as "Blue only" stays one column: "mine/1  Blue  Blue
  // only" becomes "mine/1 | Blue | Blue only".
  return std::regex_replace(line, std::regex(" {2,}"), " | ");
}

// Fills a styles folder with every entry of the table and saves a small photo before each test.
// Tests may change the folder freely, since the next one starts from a new fixture.
class MineLooks : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& entry : kEntries) {
      testing::writeUserNetwork(styles(), entry.name, entry.network);
    }
    cv::Mat pixels(48, 64, CV_8UC4);
    for (int y = 0; y < pixels.rows; ++y) {
      for (int x = 0; x < pixels.cols; ++x) {
        // The factors keep each channel within a byte over 64x48: at most 252 and 235 for the
        // first two, and at least 250 - 3 * 63 = 61 for the third. Each channel varies
        // differently, so swapped channels or a flipped picture would show.
        pixels.at<cv::Vec4b>(y, x) = {static_cast<uchar>(4 * x), static_cast<uchar>(5 * y),
                                      static_cast<uchar>(250 - 3 * x), 255};
      }
    }
    photo_ = std::make_shared<const Image>(std::make_shared<const Bitmap>(pixels, true));
    // The program reads this file while the tests compare against photo_ in memory. A fatal
    // failure here keeps the test body from running.
    ASSERT_TRUE(encodeImageFile(*photo_, home_ / "photo.png"));
  }

  // Must stay in step with the XDG_DATA_HOME that cli() sets, because the program looks for
  // drawlume/styles below that folder.
  std::filesystem::path styles() const { return home_ / "data" / "drawlume" / "styles"; }

  ProgramResult cli(const std::vector<std::string>& arguments) const {
    return testing::runProgram(DRAWLUME_CLI, arguments,
                               {.environment = {"XDG_DATA_HOME=" + (home_ / "data").string()},
                                .standardInput = {}});
  }

  TemporaryFolder home_;
  ImagePtr photo_;
};

TEST_F(MineLooks, ListShowsEachUsableNetworkAndRefusesTheRestWithTheirReasons) {
  // Refused networks do not make listing fail: the status is still 0 and their reasons go to
  // standard error.
  const ProgramResult result = cli({"list"});
  EXPECT_EQ(result.status, 0) << result.err;
  std::vector<std::string> out;
  for (const auto& line : lines(result.out)) out.push_back(columns(line));
  const auto err = lines(result.err);
  for (const auto& entry : kEntries) {
    if (!entry.listed.empty()) {
      EXPECT_NE(std::ranges::find(out, entry.listed), out.end()) << entry.listed << "\n" << result.out;
      continue;
    }
    const auto refused = std::ranges::find_if(err, [&](const std::string& line) {
      // The slash and the dot pin the match to a whole file name in the reported path, whatever
      // its extension, so a name that merely occurs in another message is not taken for it.
      return line.find("/" + entry.name + ".") != std::string::npos;
    });
    ASSERT_NE(refused, err.end()) << entry.name << "\n" << result.err;
    EXPECT_NE(refused->find(entry.refusal), std::string::npos) << *refused;
    // A refused network must also be absent from standard output, not just reported.
    for (const auto& line : out) EXPECT_EQ(line.find(entry.name), std::string::npos) << line;
  }
  // The shipped look of that name is still the first sketch look.
  EXPECT_EQ(out.front(), "sketch/0 | Sketch_2 | Graphite");
}

TEST_F(MineLooks, ApplyDrawsAUserLookByNumberOrNameAtEveryDetailLevel) {
  // Two of these are one look, by number and by name; the others take in the any-size and the
  // NhwcBgr networks.
  for (const std::string look : {"mine/3", "mine/Zoo_Style", "mine/0", "mine/Blue"}) {
    for (const std::string detail : {"standard", "high", "full"}) {
      SCOPED_TRACE(look + " " + detail);
      const auto output = home_ / "out.png";
      // All twelve runs write the same out.png, so every run after the first needs --force to
      // replace it.
      const ProgramResult result = cli({"apply", look, (home_ / "photo.png").string(), "-o",
                                        output.string(), "--detail", detail, "--strength", "60",
                                        "--keep-colors", "--force"});
      ASSERT_EQ(result.status, 0) << result.err;
      const auto written = decodeImageFile(output);
      ASSERT_TRUE(written) << written.error();
      // Whatever size the network worked at, the result must come back at the photo's own 64x48.
      EXPECT_EQ((*written)->size(), photo_->size());
    }
  }
}

TEST_F(MineLooks, TheInvertingNetworkGivesTheNegativeOfThePhoto) {
  const auto output = home_ / "negative.png";
  const ProgramResult result =
      cli({"apply", "mine/Zoo_Style", (home_ / "photo.png").string(), "-o", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto written = decodeImageFile(output);
  ASSERT_TRUE(written) << written.error();
  cv::Mat expected;
  // The fourth value is 510 so that opaque alpha stays opaque, 510 - 255 = 255, while a colour
  // value of 40 becomes 215.
  cv::subtract(cv::Scalar(255, 255, 255, 510), photo_->storedPixels(), expected);
  cv::Mat difference;
  cv::absdiff((*written)->storedPixels(), expected, difference);
  const cv::Scalar mean = cv::mean(difference);
  // Averages the three colour channels only and allows a mean error below 3 levels out of 255
  // instead of demanding exact pixels.
  EXPECT_LT((mean[0] + mean[1] + mean[2]) / 3, 3.0);
}

TEST_F(MineLooks, AnUnknownOrRefusedLookIsOneLineAndWritesNothing) {
  struct Case {
    std::string look;
    int status;
    std::string mentioning;
  };
  // A look that does not exist gives status 2, while one that is present but refused gives 1. The
  // table lists mine/0 to mine/3, so mine/9 is out of range.
  for (const auto& [look, status, mentioning] :
       {Case{"mine/9", 2, "unknown look mine/9"}, Case{"mine/Nobody", 2, "unknown look"},
        Case{"mine/Pair", 1, "has more than one image input"}}) {
    const auto output = home_ / "none.png";
    const ProgramResult result =
        cli({"apply", look, (home_ / "photo.png").string(), "-o", output.string()});
    EXPECT_EQ(result.status, status) << look;
    // The styles folder holds seven refused networks, yet only the look asked for may be
    // mentioned.
    ASSERT_EQ(lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(mentioning), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST_F(MineLooks, ApplyAllAndCheckModelsTakeThemIn) {
  for (const auto& entry : kEntries) {
    // Only usable networks may remain, or check-models would not exit with 0. Both extensions are
    // tried because a network may be stored under either, and remove_all accepts a folder as well
    // as a path that does not exist.
    if (entry.listed.empty()) std::filesystem::remove_all(styles() / (entry.name + ".onnx"));
    if (entry.listed.empty()) std::filesystem::remove_all(styles() / (entry.name + ".mlmodelc"));
  }
  const auto out = home_ / "all";
  const ProgramResult all = cli({"apply", "--all", (home_ / "photo.png").string(), "-o", out.string()});
  ASSERT_EQ(all.status, 0) << all.err;
  // The look's number and name both go into the file name, with the slash of mine/3 turned into a
  // dash.
  EXPECT_TRUE(std::filesystem::exists(out / "photo-mine-3-Zoo_Style.jpg"));
  EXPECT_TRUE(std::filesystem::exists(out / "photo-mine-0-Any_Size.jpg"));
  EXPECT_TRUE(std::filesystem::exists(out / "photo-sheet.jpg"));

  const ProgramResult checked = cli({"check-models"});
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_NE(checked.out.find("mine/1 Blue"), std::string::npos) << checked.out;

  // Putting back one network that fails to run is enough to turn the status to 1, and the message
  // must name its file.
  testing::writeUserNetwork(styles(), "Hardmax", UserNetwork::FailsToRun);
  const ProgramResult failing = cli({"check-models"});
  EXPECT_EQ(failing.status, 1);
  EXPECT_NE(failing.err.find("Hardmax.onnx"), std::string::npos) << failing.err;
}

}  // namespace
}  // namespace drawlume
