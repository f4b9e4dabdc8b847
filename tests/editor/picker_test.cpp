/*
 * Tests the strip of looks from three sides: the functions that turn a tab and row into a count,
 * thumbnail name, width and title; the cell that configureCell fills and paintCell draws; and the
 * strip inside a running editor. The editor tests first set the segment index and call
 * segmentOptionChanged() to load that tab's entries. Those that apply a look by mouse or keyboard
 * read hidden_ beforehand and wait for its count to grow before they check selectedFilterIndex.
 * Rows count from 0 within a tab, and row 3 of segment 1 is an entry that exists but takes no
 * width.
 */
#include <set>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/screen_stack.h"
#include "editor/editor_sketch_type_cell.h"
#include "editor/picker_items.h"
#include "platform/ui/image_view.h"
#include "platform/ui/named_resources.h"
#include "tests/editor/editor_fixture.h"

namespace drawlume::testing {
namespace {

TEST(PickerItems, CountsPerTab) {
  struct Case {
    int segment;
    int count;
  };
  // Segments outside 0 to 2, on either side, must give an empty tab rather than an error, so a
  // loop over the rows of an unknown segment simply does nothing.
  for (const Case& c : {Case{0, 12}, Case{1, 16}, Case{2, 17}, Case{3, 0}, Case{-1, 0}}) {
    EXPECT_EQ(pickerItemCount(c.segment), c.count) << "segment " << c.segment;
  }
}

TEST(PickerItems, ThumbnailNamesByTabAndRow) {
  struct Case {
    int segment;
    std::int64_t row;
    const char* name;
  };
  // The names in segments 0 and 1 cannot be computed from the row: row 0 of segment 0 ends in 2
  // and row 15 of segment 1 ends in 1. The last case shows that a segment beyond the known ones
  // falls back to the filter form, so (5, 4) gives "Filters-4".
  for (const Case& c : {Case{0, 0, "Sketch-Sketch_2"}, Case{0, 9, "Sketch-horse_single_small_design_curls"},
                        Case{0, 11, "Sketch-ColorFul_Rounded_Art"}, Case{1, 0, "Color-Blue_Feather_Curve"},
                        Case{1, 3, "Color-Stone_Color_Gradient"}, Case{1, 15, "Color-Golden_Sketch_1"},
                        Case{2, 0, "Filters-0"}, Case{2, 16, "Filters-16"}, Case{5, 4, "Filters-4"}}) {
    EXPECT_EQ(thumbnailName(c.segment, c.row), c.name);
  }
}

TEST(PickerItems, OnlyColourRowThreeHasNoWidth) {
  for (int segment : {0, 1, 2}) {
    for (std::int64_t row = 0; row < pickerItemCount(segment); ++row) {
      // The hidden entry still counts among the 16 rows of its tab, so the rows after it keep
      // their numbers. Only its width tells it apart: 0 where the others get the full 100 passed
      // in.
      const double expected = segment == 1 && row == 3 ? 0.0 : 100.0;
      EXPECT_EQ(pickerItemWidth(segment, row, 100), expected) << segment << "/" << row;
    }
  }
}

// The thumbnails are made at build time from what drawlume-cli lists; every entry of every tab
// must find its picture among the program's resources.
TEST(PickerItems, EveryEntryHasItsThumbnailAmongTheResources) {
  for (int segment : {0, 1, 2}) {
    for (std::int64_t row = 0; row < pickerItemCount(segment); ++row) {
      const QString name = QString::fromStdString(thumbnailName(segment, row));
      EXPECT_FALSE(ui::namedImage(name).isNull()) << name.toStdString();
    }
  }
}

TEST(PickerItems, ReadableNamesForTooltips) {
  EXPECT_EQ(readableLookName(0, 6), "Light pencil");
  EXPECT_EQ(readableLookName(1, 15), "Golden ink");
  EXPECT_EQ(readableLookName(2, 0), "No Filter");
  EXPECT_EQ(readableLookName(2, 4), "Noir");
  EXPECT_EQ(readableLookName(2, 11), "Sepia Tone");
  EXPECT_EQ(readableLookName(2, 9), "Minimum Component");
  EXPECT_EQ(lookDescription(1, 15), "Golden ink lines on a dark ground");
  EXPECT_EQ(lookDescription(2, 4), "");
}

// Every sketch and colour entry has a title and a description of its own within its tab.
TEST(PickerItems, EveryLookHasItsOwnTitleAndADescription) {
  for (int segment : {0, 1}) {
    // A fresh set for each segment, so two tabs may share a title but two rows of one tab may not.
    std::set<std::string> titles;
    for (std::int64_t row = 0; row < pickerItemCount(segment); ++row) {
      const std::string title = readableLookName(segment, row);
      EXPECT_FALSE(title.empty()) << segment << "/" << row;
      // insert() reports false in second when the title is already in the set, which is how a
      // duplicate shows up.
      EXPECT_TRUE(titles.insert(title).second) << title;
      EXPECT_FALSE(lookDescription(segment, row).empty()) << segment << "/" << row;
    }
  }
}

TEST(MyCollectionViewCell, MissingThumbnailLeavesTheLabelAndNoLeftoverPicture) {
  MyCollectionViewCell cell;
  const QColor theme(10, 200, 30);
  // A selected row of -1 matches no row, so this cell is set up as an unselected one. The picture
  // it gets here is what must be gone after the reuse below.
  configureCell(cell, 0, 0, -1, &fixtureThumbnail, theme);
  ASSERT_FALSE(cell.image.isNull());

  // Reused for the filter tab's row 7, whose picture is missing.
  cell.prepareForReuse();
  configureCell(cell, 2, 7, -1, &fixtureThumbnail, theme);
  EXPECT_TRUE(cell.image.isNull());
  EXPECT_EQ(cell.title, QStringLiteral("T-7"));
  // The width stays 3 on an unselected cell. The frame is hidden by a transparent colour alone, so
  // tests for a visible frame must look at the alpha and not at the width.
  EXPECT_EQ(cell.borderWidth, 3);
  EXPECT_EQ(cell.borderColor.alpha(), 0);
}

TEST(MyCollectionViewCell, FrameInTheThemeColourOnTheSelectedRowOnly) {
  const QColor theme(10, 200, 30);
  // The 17 rows are those of the filter tab. Each gets a new cell, so no colour can carry over
  // from the row before.
  for (std::int64_t row = 0; row < 17; ++row) {
    MyCollectionViewCell cell;
    configureCell(cell, 2, row, 5, &fixtureThumbnail, theme);
    EXPECT_EQ(cell.borderColor, row == 5 ? theme : QColor(Qt::transparent)) << row;
  }
  MyCollectionViewCell withoutTheme;
  // Row 5 is the selected row here, yet with no theme colour to draw in, the frame stays
  // transparent.
  configureCell(withoutTheme, 2, 5, 5, &fixtureThumbnail, std::nullopt);
  EXPECT_EQ(withoutTheme.borderColor.alpha(), 0);
}

TEST(MyCollectionViewCell, PaintsTheLabelWhereThereIsNoPicture) {
  QImage canvas(100, 100, QImage::Format_ARGB32);
  canvas.fill(Qt::black);
  MyCollectionViewCell cell;
  configureCell(cell, 2, 7, -1, &fixtureThumbnail, std::nullopt);
  QPainter painter(&canvas);
  paintCell(painter, canvas.rect(), cell);
  // The painter has to finish before the pixels of its canvas are read.
  painter.end();
  bool white = false;
  // Looks along the middle line, from x = 20 to 79, for one bright pixel. The canvas starts out
  // black and this row has no picture, so a grey value above 200 can only come from the label.
  for (int x = 20; x < 80 && !white; ++x) white = qGray(canvas.pixel(x, 50)) > 200;
  EXPECT_TRUE(white) << "no white label text across the middle";
}

TEST_F(EditorTest, PickerListsEachTabAndLeavesAGapWhereColourRowThreeIs) {
  EditorViewController& editor = open(fixturePhoto());
  StylePickerView& picker = *editor.collectionThemes;
  struct Case {
    int segment;
    int count;
  };
  for (const Case& c : {Case{0, 12}, Case{1, 16}, Case{2, 17}}) {
    editor.segmentStyleOptions->setSelectedSegmentIndex(c.segment);
    // The test runs the handler itself after setting the index, and it is the handler's work on
    // the model that the next line checks.
    editor.segmentOptionChanged();
    EXPECT_EQ(picker.model()->rowCount(), c.count);
  }
  editor.segmentStyleOptions->setSelectedSegmentIndex(1);
  editor.segmentOptionChanged();
  EXPECT_EQ(picker.itemRect(2).width(), static_cast<int>(editor.cellSize));
  EXPECT_EQ(picker.itemRect(2).height(), static_cast<int>(editor.cellSize));
  EXPECT_EQ(picker.itemRect(3).width(), 0);
  // Neighbours stand 10 apart. The entry of width 0 between rows 2 and 4 keeps the space on both
  // of its sides, so the visible gap is 10 + 0 + 10 = 20.
  EXPECT_EQ(picker.itemRect(4).left() - (picker.itemRect(2).left() + picker.itemRect(2).width()), 20);
  EXPECT_EQ(picker.itemRect(2).left() - (picker.itemRect(1).left() + picker.itemRect(1).width()), 10);
  // The whole strip fits its height: nothing to scroll up or down.
  EXPECT_EQ(picker.verticalScrollBar()->maximum(), 0);
}

TEST_F(EditorTest, TappingAnEntryFramesItAndSwitchingTabsClearsTheFrame) {
  EditorViewController& editor = open(fixturePhoto());
  StylePickerView& picker = *editor.collectionThemes;
  editor.segmentStyleOptions->setSelectedSegmentIndex(2);
  editor.segmentOptionChanged();
  // Read before the click, because the wait below looks for a count above this one. A value read
  // later could already include the run that the click starts.
  const auto before = hidden_->count();
  QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, picker.itemRect(5).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return hidden_->count() > before; }));
  EXPECT_EQ(editor.selectedFilterIndex, 5);

  // Has the editor configure a new cell for each row of the current tab and collects the rows
  // whose frame is visible. This asks for the editor's selection state and does not depend on what
  // has been painted.
  const auto framed = [&] {
    std::vector<std::int64_t> rows;
    for (std::int64_t row = 0; row < editor.numberOfItems(); ++row) {
      MyCollectionViewCell cell;
      editor.configureCell(cell, row);
      if (cell.borderColor.alpha() > 0) rows.push_back(row);
    }
    return rows;
  };
  EXPECT_EQ(framed(), std::vector<std::int64_t>{5});
  editor.segmentStyleOptions->setSelectedSegmentIndex(0);
  editor.segmentOptionChanged();
  // Row 5 exists in the sketch tab as well, so a selection carried over from the filter tab would
  // frame it here.
  EXPECT_TRUE(framed().empty());
  tap(0, 5);
  EXPECT_EQ(framed(), std::vector<std::int64_t>{5});
}

TEST_F(EditorTest, ArrowKeysSkipTheHiddenEntryAndEnterAppliesTheCurrentOne) {
  EditorViewController& editor = open(fixturePhoto());
  StylePickerView& picker = *editor.collectionThemes;
  editor.segmentStyleOptions->setSelectedSegmentIndex(1);
  editor.segmentOptionChanged();
  picker.setFocus();
  // Starts right before the hidden row 3: one step right must land on 4, and one step left from
  // there must come back to 2, so the skip works in both directions.
  picker.setCurrentIndex(picker.model()->index(2, 0));
  QTest::keyClick(&picker, Qt::Key_Right);
  EXPECT_EQ(picker.currentIndex().row(), 4);
  QTest::keyClick(&picker, Qt::Key_Left);
  EXPECT_EQ(picker.currentIndex().row(), 2);
  const auto before = hidden_->count();
  QTest::keyClick(&picker, Qt::Key_Return);
  // Waits up to 60 seconds, where qWaitFor would give up after five by default.
  ASSERT_TRUE(QTest::qWaitFor([&] { return hidden_->count() > before; }, 60000));
  EXPECT_EQ(editor.selectedFilterIndex, 2);
}

TEST_F(EditorTest, TheStripHasTheKeyboardWhenTheEditorOpensInTheWindow) {
  // The window's screens as the application stacks them, with a control focused on the one below.
  ScreenStack stack;
  auto* home = new BaseViewController;
  auto* button = new QPushButton(QStringLiteral("Import"), home);
  stack.present(home);
  stack.resize(1000, 700);
  stack.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&stack));
  // The control on the lower screen holds the focus first, so the strip can only have it later if
  // presenting the editor moves it there.
  button->setFocus();

  auto* editor = new EditorViewController;
  editor->imageFromMain = fixturePhoto();
  // The photo and the thumbnail lookup are in place before the stack presents the editor, so it
  // never appears without them.
  editor->setThumbnailLookup(&fixtureThumbnail);
  stack.present(editor);
  StylePickerView& picker = *editor->collectionThemes;
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &picker; }));
  // The key goes to whichever widget has the focus, as it would from a real keyboard, and not to
  // the strip by name.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_EQ(picker.currentIndex().row(), 1) << "the arrow keys move along the strip at once";
}

TEST_F(EditorTest, TheEntryEnterWouldApplyWearsARingApartFromTheAppliedFrame) {
  EditorViewController& editor = open(fixturePhoto());
  StylePickerView& picker = *editor.collectionThemes;
  editor.segmentStyleOptions->setSelectedSegmentIndex(2);
  editor.segmentOptionChanged();
  auto before = hidden_->count();
  // Applies row 0 with a click. The two Right presses then move the current entry to row 2 without
  // applying it, which leaves three states to compare: row 0 applied, row 1 neither, row 2
  // current.
  QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, picker.itemRect(0).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return hidden_->count() > before; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return picker.hasFocus(); }));
  QTest::keyClick(&picker, Qt::Key_Right);
  QTest::keyClick(&picker, Qt::Key_Right);
  ASSERT_EQ(picker.currentIndex().row(), 2);

  // In the gap left of an entry, where only the ring is drawn, and on the entry's own edge.
  const QImage shot = editor.grab().toImage();
  // Reads the colour at x pixels from an entry's left edge, halfway down the entry. A negative x
  // falls into the gap before it. The entry's rectangle is in viewport coordinates while the shot
  // covers the whole editor, so the point has to be mapped first.
  const auto at = [&](int row, int x) {
    const QRect entry = picker.itemRect(row);
    return shot.pixelColor(picker.viewport()->mapTo(&editor, QPoint(entry.left() + x, entry.center().y())));
  };
  // The ring is white edged in black, so it shows on any background; without it the gap is even.
  const auto ringMiddle = [&](int row) { return at(row, -kFocusRingOutset + 2); };
  const auto ringEdge = [&](int row) { return at(row, -kFocusRingOutset); };
  const auto onEdge = [&](int row) { return at(row, 1); };
  EXPECT_GT(ringMiddle(2).lightness(), 240) << "a ring around the entry Enter applies";
  EXPECT_LT(ringEdge(2).lightness(), 40);
  // Where no ring is drawn, both sample points, two pixels apart, show the same plain gap.
  // Comparing them with each other avoids naming the background colour.
  EXPECT_EQ(ringMiddle(0), ringEdge(0)) << "no ring around the applied entry";
  EXPECT_EQ(ringMiddle(1), ringEdge(1));
  const QColor theme = *ui::namedColor(ui::kThemeColorName);
  // One pixel inside the edge lies within the frame, which is 3 wide. The ring lies outside the
  // entry, so the two marks are sampled apart.
  EXPECT_EQ(onEdge(0).rgb(), theme.rgb()) << "the applied entry keeps its frame";
  EXPECT_NE(onEdge(2).rgb(), theme.rgb());

  before = hidden_->count();
  QTest::keyClick(&picker, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hidden_->count() > before; }));
  EXPECT_EQ(editor.selectedFilterIndex, 2);
}

TEST_F(EditorTest, TheLayoutWorksOnSmallAndLargeScreens) {
  EditorViewController& editor = open(fixturePhoto());
  // The window's client area on a 1280 × 720 screen with a panel, and on a 3840 × 2160 one.
  for (const QSize size : {QSize(1280, 660), QSize(3840, 2100)}) {
    SCOPED_TRACE(size.width());
    editor.resize(size);
    // Lets the layout take up the new size before any geometry is read.
    QCoreApplication::processEvents();
    const QRect preview = editor.imagePreviewView->geometry();
    EXPECT_GT(preview.height(), size.height() / 2);
    EXPECT_GT(preview.width(), size.width() * 9 / 10);
    // The strip has the same height of 124 on both sizes, so extra height goes elsewhere. On the
    // small size the preview must still be taller than 330 and wider than 1152 pixels.
    EXPECT_EQ(editor.collectionThemes->height(), 124);
    EXPECT_TRUE(editor.rect().contains(editor.collectionThemes->geometry()));
    // The button's corner is mapped into the editor's coordinates, so the check holds however deep
    // the button sits among nested widgets.
    EXPECT_TRUE(editor.rect().contains(editor.saveButton->mapTo(&editor, editor.saveButton->rect().bottomRight())));
  }
}

TEST_F(EditorTest, EveryEntryHasAReadableTooltip) {
  EditorViewController& editor = open(fixturePhoto());
  for (int segment : {0, 1, 2}) {
    editor.segmentStyleOptions->setSelectedSegmentIndex(segment);
    editor.segmentOptionChanged();
    for (int row = 0; row < editor.numberOfItems(); ++row) {
      const QModelIndex entry = editor.collectionThemes->model()->index(row, 0);
      const QString tip = entry.data(Qt::ToolTipRole).toString();
      EXPECT_FALSE(tip.isEmpty());
      // Thumbnail names such as "Sketch-Sketch_2" contain underscores, so one in a tooltip would
      // mean a resource name had been shown in place of a title.
      EXPECT_FALSE(tip.contains(QLatin1Char('_'))) << tip.toStdString();
      // The title is the entry's accessible name; a look's description follows it in the tooltip
      // and is its accessible description.
      const QString name = entry.data(Qt::AccessibleTextRole).toString();
      const QString description = entry.data(Qt::AccessibleDescriptionRole).toString();
      EXPECT_EQ(tip, description.isEmpty() ? name : name + '\n' + description);
      // Descriptions belong to the sketch and colour tabs. A filter has none, so its tooltip is
      // the bare title without a line break.
      EXPECT_EQ(description.isEmpty(), segment == 2) << tip.toStdString();
    }
  }
}

}  // namespace
}  // namespace drawlume::testing
