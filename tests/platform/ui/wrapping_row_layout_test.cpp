/*
 * Lays out widgets of known preferred sizes in a wrapping row and compares the height and every
 * rectangle with a table worked out by hand. Each case first asks for the height at a width, then
 * places the items in exactly that space, so measuring and placing have to wrap at the same
 * points. The parent widget is never shown; the layout is called directly and needs no events.
 */
#include <string>
#include <vector>

#include <QWidget>

#include <gtest/gtest.h>

#include "platform/ui/wrapping_row_layout.h"

namespace drawlume::ui {
namespace {

// A widget that would like a size but can be given less.
class Sized final : public QWidget {
 public:
  // Only a preferred size is given and no minimum, which leaves the layout free to make the widget
  // narrower.
  Sized(QSize preferred, QWidget* parent) : QWidget(parent), preferred_(preferred) {}
  QSize sizeHint() const override { return preferred_; }

 private:
  QSize preferred_;
};

struct WrapCase {
  std::string name;
  int width;
  bool middleHidden;
  int expectedHeight;
  // Where the three items land: 100 × 20, 200 × 30 and 150 × 20 (aligned right), spacing 8.
  std::vector<QRect> expected;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrappingRow : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrappingRow, PlacesItemsAtTheirSizeAndWrapsWhereTheWidthRunsOut) {
  const WrapCase& c = GetParam();
  QWidget row;
  auto* layout = new WrappingRowLayout(&row, 8);
  std::vector<QWidget*> items;
  for (const QSize size : {QSize(100, 20), QSize(200, 30), QSize(150, 20)}) {
    auto* item = new Sized(size, &row);
    layout->addWidget(item);
    items.push_back(item);
  }
  layout->setAlignment(items[2], Qt::AlignRight);
  items[1]->setHidden(c.middleHidden);

  EXPECT_EQ(layout->heightForWidth(c.width), c.expectedHeight);
  layout->setGeometry(QRect(0, 0, c.width, c.expectedHeight));
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Tells only of hiding that was asked for. Testing isVisible() would skip every item, as the
    // parent is not shown.
    if (items[i]->isHidden()) continue;
    EXPECT_EQ(items[i]->geometry(), c.expected[i]) << "item " << i;
  }
}

// At 600 the free 150 is split into two gaps of 75, giving lefts of 0, 175 and 450. At 320 the
// first two need 100 + 8 + 200 = 308 and fit, the second ending at the right edge (320 - 200 =
// 120); the third starts a row at 30 + 8 = 38, and the height is 58. At 250 each is alone: 20 + 8
// + 30 + 8 + 20 = 86. With the middle one hidden, 100 + 8 + 150 = 258 fits in 260, with one
// spacing counted, not two.
INSTANTIATE_TEST_SUITE_P(
    Table, WrappingRow,
    ::testing::Values(
        // One row: first at the left, last at the right, the middle one between, all centred
        // on the row's height.
        WrapCase{"OneRowSharesTheFreeWidth", 600, false, 30,
                 {QRect(0, 5, 100, 20), QRect(175, 0, 200, 30), QRect(450, 5, 150, 20)}},
        WrapCase{"TheLastWrapsAndKeepsToTheRight", 320, false, 58,
                 {QRect(0, 5, 100, 20), QRect(120, 0, 200, 30), QRect(170, 38, 150, 20)}},
        WrapCase{"EachAloneOnItsRow", 250, false, 86,
                 {QRect(0, 0, 100, 20), QRect(0, 28, 200, 30), QRect(100, 66, 150, 20)}},
        WrapCase{"AnItemWiderThanTheRowGetsTheRow", 150, false, 86,
                 {QRect(0, 0, 100, 20), QRect(0, 28, 150, 30), QRect(0, 66, 150, 20)}},
        WrapCase{"AHiddenItemTakesNoRoom", 260, true, 20,
                 {QRect(0, 0, 100, 20), QRect(), QRect(110, 0, 150, 20)}}),
    [](const ::testing::TestParamInfo<WrapCase>& c) { return c.param.name; });

TEST(WrappingRowLayout, WantsOneRowAndNeedsTheWidestItem) {
  QWidget row;
  auto* layout = new WrappingRowLayout(&row, 8);
  for (const QSize size : {QSize(100, 20), QSize(200, 30)}) {
    layout->addWidget(new Sized(size, &row));
  }
  // 100 + 8 + 200 = 308 wide and as high as the taller item; the minimum width is that of the
  // widest item alone on a row.
  EXPECT_EQ(layout->sizeHint(), QSize(308, 30));
  EXPECT_EQ(layout->minimumSize().width(), 200);
  EXPECT_TRUE(layout->hasHeightForWidth());
}

}  // namespace
}  // namespace drawlume::ui
