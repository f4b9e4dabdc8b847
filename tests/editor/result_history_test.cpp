/*
 * Tests the history of results that undo and redo walk through. Each step pairs a look with its
 * mix, and the original photo is the lowest step. undo() and redo() move the position and return
 * the step they arrive at, while record() adds a step after the current one.
 */
#include "editor/result_history.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace drawlume {
namespace {

// Each call makes a new object. The pixels are always the same, so the tests tell steps apart by
// pointer.
ImagePtr picture() {
  return std::make_shared<const Image>(
      std::make_shared<const Bitmap>(cv::Mat(2, 2, CV_8UC4, cv::Scalar::all(255)), true));
}

TEST(ResultHistory, StepsBackAndForthAndForgetsTheStepsAheadOnANewOne) {
  const ImagePtr photo = picture(), first = picture(), second = picture(), third = picture();
  ResultHistory history({photo, {}});
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
  // Undo at the lowest step stays there and returns it, rather than failing.
  EXPECT_EQ(history.undo().look, photo) << "nothing before the photo";

  history.record({first, {}});
  history.record({second, {40, true}});
  EXPECT_EQ(history.undo().look, first);
  EXPECT_EQ(history.undo().look, photo);
  EXPECT_EQ(history.redo().look, first);
  EXPECT_EQ(history.redo().look, second);
  EXPECT_EQ(history.current().mix, (LookMix{40, true}));
  EXPECT_FALSE(history.canRedo());

  history.undo();
  // Undo went back from second to first, so recording third drops second. Left are photo, first
  // and third, hence the size of 3.
  history.record({third, {}});
  EXPECT_FALSE(history.canRedo()) << "the step that was ahead is gone";
  EXPECT_EQ(history.size(), 3u);
  EXPECT_EQ(history.undo().look, first);
}

TEST(ResultHistory, AMixChangeBelongsToItsStep) {
  const ImagePtr photo = picture(), look = picture();
  ResultHistory history({photo, {}});
  history.record({look, {}});
  // Changes the mix of the current step in place. No step is added, so one undo reaches the photo,
  // which still has the default mix.
  history.setCurrentMix({30, false});
  history.undo();
  EXPECT_EQ(history.current().mix, LookMix{});
  EXPECT_EQ(history.redo().mix, (LookMix{30, false}));
}

TEST(ResultHistory, ThePhotoStaysAtTheBottomUnderTheLastFiveResults) {
  const ImagePtr photo = picture();
  std::vector<ImagePtr> looks;
  ResultHistory history({photo, {}});
  for (int i = 0; i < 8; ++i) {
    looks.push_back(picture());
    history.record({looks.back(), {}});
    // The photo does not count towards the capacity, hence the extra one.
    EXPECT_LE(history.size(), ResultHistory::kCapacity + 1);
  }
  // Back through the five newest results, newest first, and then to the photo itself.
  for (int i = 6; i >= 3; --i) EXPECT_EQ(history.undo().look, looks[static_cast<std::size_t>(i)]);
  EXPECT_EQ(history.undo().look, photo);
  EXPECT_FALSE(history.canUndo());
  // Of the results numbered 0 to 7, the oldest three were dropped from just above the photo, so
  // redo from the photo leads to number 3.
  EXPECT_EQ(history.redo().look, looks[3]);
}

}  // namespace
}  // namespace drawlume
