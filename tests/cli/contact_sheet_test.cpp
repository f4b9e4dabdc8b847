/*
 * Checks that a contact sheet thumbnail is scaled until its longer side fills the cell, smaller
 * pictures enlarged too, and that its pixels come back already turned upright, by running a table
 * of sizes and orientations.
 */
#include "cli/contact_sheet.h"

#include <gtest/gtest.h>

#include "tests/engine/fixture_images.h"

namespace drawlume::cli {
namespace {

struct CellCase {
  int width;
  int height;
  Orientation orientation;
  int cell;
  // Expected stored size: 13x127 into 100 gives a width of 13 * 100 / 127, about 10, while 5000x3
  // into 64 would round to a height of 0 and is held at 1.
  int thumbnailWidth;
  int thumbnailHeight;
};

TEST(SheetCell, FitsThePictureUprightIntoTheCell) {
  const std::vector<CellCase> cases = {
      {1, 1, Orientation::Up, 64, 64, 64},
      {300, 300, Orientation::Up, 300, 300, 300},
      {4000, 3000, Orientation::Up, 300, 300, 225},
      {13, 127, Orientation::Up, 100, 10, 100},
      {5000, 3, Orientation::Up, 64, 64, 1},
      // Stored on its side: the thumbnail is the picture as shown.
      {4000, 3000, Orientation::Right, 300, 225, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " into " << c.cell);
    const auto picture = testing::cornerMarkedImage(c.width, c.height, 1.0, c.orientation);
    const ImagePtr thumbnail = makeSheetCell(*picture, c.cell).value();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->orientation(), Orientation::Up);
    EXPECT_EQ(thumbnail->storedWidth(), c.thumbnailWidth);
    EXPECT_EQ(thumbnail->storedHeight(), c.thumbnailHeight);
  }
}

}  // namespace
}  // namespace drawlume::cli
