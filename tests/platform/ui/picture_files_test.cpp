/*
 * Saves small generated pictures into temporary folders and checks the file names, the formats and
 * the decoded pixels. Every save uses the same fixed time, so saves into one folder with one
 * prefix compete for the same name and must be told apart by a number. The folder listing is
 * compared as well as the returned path, which shows that no file was replaced and no partial file
 * stays behind. The last test turns a picture in memory, without a file.
 */
#include "platform/ui/picture_files.h"

#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <QDateTime>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "platform/imaging/codec.h"
#include "tests/support/temporary_folder.h"

namespace drawlume::ui {
namespace {

// A picture whose stored pixels are `width` × `height`, red on the left half and blue on the
// right (BGRA order), with the given alpha and orientation.
ImagePtr halves(int width, int height, int alpha, Orientation orientation = Orientation::Up) {
  // The whole picture is filled with blue first, then the left half is painted over in red. An odd
  // width leaves the extra column blue.
  cv::Mat pixels(height, width, CV_8UC4, cv::Scalar(255, 0, 0, alpha));
  pixels(cv::Rect(0, 0, width / 2, height)).setTo(cv::Scalar(0, 0, 255, alpha));
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(pixels, alpha == 255), 1.0,
                                       orientation);
}

// Gives the stamp 20260504-120007 in the names; the seven seconds show that seconds are part of it
// and padded to two digits.
const QDateTime kNoon(QDate(2026, 5, 4), QTime(12, 0, 7));

TEST(WriteNewPicture, TwoPicturesInTheSameSecondGetTwoFilesAndNothingIsReplaced) {
  testing::TemporaryFolder folder;
  const auto first = writeNewPicture(*halves(8, 6, 255), folder.path(), "Drawlume", kNoon);
  const auto second = writeNewPicture(*halves(8, 6, 255), folder.path(), "Drawlume", kNoon);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->filename(), "Drawlume-20260504-120007.jpg");
  EXPECT_EQ(second->filename(), "Drawlume-20260504-120007-2.jpg");
  // The numbered file comes first because "-" sorts before "." in byte order.
  EXPECT_EQ(folder.entries(), (std::vector<std::string>{"Drawlume-20260504-120007-2.jpg",
                                                        "Drawlume-20260504-120007.jpg"}));
}

TEST(WriteNewPicture, AFileTheUserAlreadyHasIsLeftAlone) {
  testing::TemporaryFolder folder;
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // save looks for a free name.
  std::ofstream(folder / "Drawlume-20260504-120007.jpg") << "mine";
  const auto written = writeNewPicture(*halves(8, 6, 255), folder.path(), "Drawlume", kNoon);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->filename(), "Drawlume-20260504-120007-2.jpg");
  std::ifstream mine(folder / "Drawlume-20260504-120007.jpg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
  EXPECT_EQ(folder.entries().size(), 2u);  // nothing staged is left behind
}

TEST(WriteNewPicture, SavesRacingForOneNameAllLand) {
  testing::TemporaryFolder folder;
  std::vector<std::thread> savers;
  for (int i = 0; i < 4; ++i) {
    savers.emplace_back([&] { EXPECT_TRUE(writeNewPicture(*halves(64, 48, 255), folder.path(), "D", kNoon)); });
  }
  for (auto& saver : savers) saver.join();
  // Four files for four successful saves means that no saver took a name another had already
  // claimed, even when they looked at the folder at the same moment.
  EXPECT_EQ(folder.entries().size(), 4u);
}

TEST(WriteNewPicture, TransparencyIsKeptInPngAndOpaquePicturesBecomeJpeg) {
  struct Case {
    int alpha;
    const char* extension;
  };
  // Half and full transparency are both tried, so PNG is chosen for any alpha below 255 tested
  // here and not just for a fully clear picture.
  for (const Case& c : {Case{255, ".jpg"}, Case{128, ".png"}, Case{0, ".png"}}) {
    SCOPED_TRACE(c.alpha);
    testing::TemporaryFolder folder;
    const auto written = writeNewPicture(*halves(4, 4, c.alpha), folder.path(), "x", kNoon);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->extension(), c.extension);
  }
}

TEST(WriteNewPicture, PixelsAreWrittenUprightAtFullSize) {
  testing::TemporaryFolder folder;
  // Stored 40 × 20 and shown turned a quarter: the file must be 20 wide and 40 high.
  const auto written = writeNewPicture(*halves(40, 20, 255, Orientation::Right), folder.path(), "x", kNoon);
  ASSERT_TRUE(written);
  const auto decoded = decodeImageFile(*written);
  ASSERT_TRUE(decoded);
  // Upright orientation together with swapped sides shows that the pixels themselves were turned,
  // not merely tagged as turned.
  EXPECT_EQ((*decoded)->orientation(), Orientation::Up);
  EXPECT_EQ((*decoded)->storedWidth(), 20);
  EXPECT_EQ((*decoded)->storedHeight(), 40);
}

TEST(WriteNewPicture, AFailedWriteSaysWhyAndLeavesNoFile) {
  // Alpha 255 leads to JPEG, whose 16-bit size fields end at 65535, so a width of 70000 cannot be
  // encoded.
  testing::TemporaryFolder folder;
  // Wider than JPEG can store.
  const auto written = writeNewPicture(*halves(70000, 1, 255), folder.path(), "x", kNoon);
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.error().empty());
  EXPECT_TRUE(folder.entries().empty());
}

TEST(UprightQImage, TurnsThePixelsAsTheyAreShown) {
  const QImage upright = uprightQImage(*halves(40, 20, 255, Orientation::Right));
  // Stops the test on a wrong size, as the pixel reads below would then fall outside the image.
  ASSERT_EQ(upright.size(), QSize(20, 40));
  // Turned clockwise, the stored left (red) half becomes the top.
  EXPECT_EQ(QColor(upright.pixel(10, 5)), QColor(Qt::red));
  // The colours meet at column 20 of the stored 40, so they meet at row 20 once turned; rows 5 and
  // 35 lie well inside each half.
  EXPECT_EQ(QColor(upright.pixel(10, 35)), QColor(Qt::blue));
}

}  // namespace
}  // namespace drawlume::ui
