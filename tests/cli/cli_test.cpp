#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/imaging/codec.h"
#include "tests/cli/run_program.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/fixture_images.h"

namespace drawlume {
namespace {

using testing::ProgramResult;
using testing::TemporaryFolder;

ProgramResult cli(const std::vector<std::string>& arguments) {
  return testing::runProgram(DRAWLUME_CLI, arguments);
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) result.push_back(line);
  return result;
}

// Errors are exactly one line that starts with the program's name.
void expectOneErrorLine(const ProgramResult& result, const std::string& mentioning) {
  const auto errorLines = lines(result.err);
  ASSERT_EQ(errorLines.size(), 1u) << result.err;
  EXPECT_EQ(errorLines[0].rfind("drawlume-cli: ", 0), 0u) << result.err;
  EXPECT_NE(errorLines[0].find(mentioning), std::string::npos) << result.err;
}

std::string contents(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    photo_ = folder_.path() / "photo.png";
    ASSERT_TRUE(encodeImageFile(*testing::cornerMarkedImage(96, 64), photo_));
  }
  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

  TemporaryFolder folder_;
  std::filesystem::path photo_;
};

TEST(CliList, PrintsEveryLookInOrder) {
  const auto result = cli({"list"});
  EXPECT_EQ(result.status, 0);
  const auto looks = lines(result.out);
  ASSERT_EQ(looks.size(), 12u + 16u + 17u + 5u + 1u);
  EXPECT_EQ(looks.front(), "sketch/0 Sketch_2");
  EXPECT_EQ(looks[11], "sketch/11 ColorFul_Rounded_Art");
  EXPECT_EQ(looks[12], "color/0 Blue_Feather_Curve");
  EXPECT_EQ(looks[27], "color/15 Golden_Sketch_1");
  EXPECT_EQ(looks[28], "filter/0 None");
  EXPECT_EQ(looks[44], "filter/16 CIWhitePointAdjust");
  EXPECT_EQ(looks[45], "version/1");
  EXPECT_EQ(looks[49], "version/5");
  EXPECT_EQ(looks.back(), "noir");
}

TEST_F(Cli, WrongUsageExitsWithTwo) {
  const std::string photo = photo_.string();
  const std::string out = file("out.png").string();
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
      {"sheet", photo},
      {"sheet", "-o", out},
      {"sheet", photo, "-o", out, "--columns", "0"},
      {"sheet", photo, "-o", out, "--cell", "5000"},
      {"sheet", photo, "-o", out, "--quality"},
      {"sheet", "--all", photo, "-o", out},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const auto result = cli(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("drawlume-cli: ", 0), 0u) << result.err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(Cli, AppliesALookByNumberOrNameAtThePhotosSize) {
  for (const std::string look : {"sketch/0", "sketch/Sketch_2", "color/Pink_Rose_Style",
                                 "filter/11", "filter/CIColorInvert", "version/3", "noir"}) {
    SCOPED_TRACE(look);
    const auto output = file("out.png");
    const auto result = cli({"apply", look, photo_.string(), "-o", output.string(), "--force"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto written = decodeImageFile(output);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ((*written)->size(), (Size{96, 64}));
  }
}

TEST_F(Cli, NeverOverwritesTheInputAndAnExistingOutputOnlyWithForce) {
  const std::string original = contents(photo_);
  for (const bool force : {false, true}) {
    std::vector<std::string> arguments{"apply", "filter/12", photo_.string(), "-o", photo_.string()};
    if (force) arguments.push_back("--force");
    const auto result = cli(arguments);
    EXPECT_EQ(result.status, 1);
    expectOneErrorLine(result, photo_.string());
    EXPECT_EQ(contents(photo_), original);
  }

  const auto existing = file("existing.jpg");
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
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"empty.png", ""},
      {"noise.jpg", "\x13\x37 not an image at all \xff\xd8"},
      {"truncated.png", png.substr(0, png.size() / 2)},
      {"text.png", "hello, world\n"},
  };
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    std::ofstream(file(name), std::ios::binary) << bytes;
    const auto output = file("out.jpg");
    const auto result = cli({"apply", "sketch/0", file(name).string(), "-o", output.string()});
    EXPECT_EQ(result.status, 1);
    expectOneErrorLine(result, name);
    EXPECT_FALSE(std::filesystem::exists(output));
  }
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

TEST_F(Cli, ApplyAllWritesEveryLookAndASheetPerInput) {
  const auto second = file("second photo.png");
  std::filesystem::copy_file(photo_, second);
  const auto out = file("looks");
  const auto result = cli({"apply", "--all", photo_.string(), second.string(), "-o", out.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const std::string stem : {"photo", "second photo"}) {
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-sketch-0-Sketch_2.jpg")));
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-color-15-Golden_Sketch_1.jpg")));
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-filter-16-CIWhitePointAdjust.jpg")));
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-version-5.jpg")));
    EXPECT_TRUE(std::filesystem::exists(out / (stem + "-noir.jpg")));
    EXPECT_TRUE(decodeImageFile(out / (stem + "-sheet.jpg")));
  }
  const auto count = std::distance(std::filesystem::directory_iterator(out),
                                   std::filesystem::directory_iterator());
  EXPECT_EQ(count, 2 * (51 + 1));

  const auto again = cli({"apply", "--all", photo_.string(), "-o", out.string()});
  EXPECT_EQ(again.status, 1) << "existing results are kept without --force";
}

TEST_F(Cli, SheetLaysOutPicturesInTheAskedGrid) {
  const auto second = file("second.png");
  ASSERT_TRUE(encodeImageFile(*testing::cornerMarkedImage(20, 80), second));
  const auto sheet = file("sheet.png");
  const auto result = cli({"sheet", photo_.string(), second.string(), photo_.string(), "-o",
                           sheet.string(), "--columns", "2", "--cell", "100"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto written = decodeImageFile(sheet);
  ASSERT_TRUE(written) << written.error();
  // Two columns and two rows of 100-pixel cells with their margins and label strips.
  EXPECT_EQ((*written)->size().width, 12 + 2 * (100 + 12));
  EXPECT_EQ((*written)->size().height, 12 + 2 * (100 + 26 + 12));

  const auto broken = file("broken.png");
  std::ofstream(broken) << "not a picture";
  const auto refused = cli({"sheet", photo_.string(), broken.string(), "-o", file("x.png").string()});
  EXPECT_EQ(refused.status, 1);
  expectOneErrorLine(refused, "broken.png");
  EXPECT_FALSE(std::filesystem::exists(file("x.png")));
}

TEST(CliCheckModels, LoadsAndRunsEveryBundle) {
  const auto result = cli({"check-models"});
  EXPECT_EQ(result.status, 0) << result.err;
  const auto printed = lines(result.out);
  ASSERT_EQ(printed.size(), 25u) << result.out;
  EXPECT_EQ(printed.front().rfind("Sketch_2 ", 0), 0u);
  EXPECT_EQ(printed.back().rfind("enhance ", 0), 0u);
  EXPECT_NE(printed.back().find("1024"), std::string::npos) << printed.back();
}

}  // namespace
}  // namespace drawlume
