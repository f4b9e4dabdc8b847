// What a screen reader hears and where Tab goes on the editor.
#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "editor/editor_view_controller.h"
#include "editor/look_title.h"
#include "platform/ui/image_view.h"
#include "platform/ui/segmented_control.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/accessibility.h"

namespace drawlume::testing {
namespace {

// The first two are segment indices of the tabs; kSepia is a row within the filters tab.
constexpr int kSketch = 0;
constexpr int kFilters = 2;
constexpr std::int64_t kSepia = 11;

using EditorAccessibility = EditorTest;

TEST_F(EditorAccessibility, EveryControlHasANameAndTheOnesWithoutATellingTextSayWhatTheyDo) {
  EditorViewController& editor = open(fixturePhoto());
  EXPECT_EQ(unnamedControls(editor), QStringList());
  // Every tab's thumbnails.
  for (int segment : {0, 1, 2}) {
    // A tab change takes both calls here: the index is set first, then the editor is told to act
    // on it.
    editor.segmentStyleOptions->setSelectedSegmentIndex(segment);
    editor.segmentOptionChanged();
    EXPECT_EQ(unnamedControls(editor), QStringList()) << "tab " << segment;
  }

  EXPECT_EQ(accessibleName(editor.strengthSlider), QStringLiteral("Strength"));
  EXPECT_FALSE(accessibleText(editor.strengthSlider, QAccessible::Description).isEmpty());
  const QList<QWidget*> versions = editor.versionControl->segmentWidgets();
  ASSERT_EQ(versions.size(), 6);
  EXPECT_EQ(accessibleName(versions[0]), QStringLiteral("Original"));
  // Segment 0 is the original, so the segment index and the level in the name are the same number
  // from 1 to 5.
  for (int level = 1; level <= 5; ++level) {
    EXPECT_EQ(accessibleName(versions[level]), QStringLiteral("Black and white %1").arg(level));
    EXPECT_FALSE(accessibleText(versions[level], QAccessible::Description).isEmpty());
  }
  EXPECT_EQ(accessibleName(editor.detailControl->segmentWidgets()[1]), QStringLiteral("High"));
  EXPECT_FALSE(accessibleText(editor.detailControl->segmentWidgets()[1],
                              QAccessible::Description).isEmpty());
  EXPECT_FALSE(accessibleText(editor.collectionThemes, QAccessible::Description).isEmpty());
}

TEST_F(EditorAccessibility, EveryThumbnailIsCalledByItsLooksTitle) {
  EditorViewController& editor = open(fixturePhoto());
  for (int segment : {0, 1, 2}) {
    editor.segmentStyleOptions->setSelectedSegmentIndex(segment);
    editor.segmentOptionChanged();
    const QStringList names = entryNames(editor.collectionThemes);
    // Equal counts come first, so that a missing or surplus entry is not overlooked by the loop,
    // which walks only the names found.
    ASSERT_EQ(names.size(), editor.numberOfItems());
    for (int row = 0; row < names.size(); ++row) {
      EXPECT_EQ(names[row], lookTitle(segment, row)) << "tab " << segment << " row " << row;
      EXPECT_FALSE(names[row].isEmpty());
    }
  }
  // The loop compares names with lookTitle itself; this line ties one title to a fixed text, so
  // that a wrong title in both places is noticed.
  EXPECT_EQ(lookTitle(kFilters, kSepia), QStringLiteral("Sepia Tone"));
}

TEST_F(EditorAccessibility, TheStripAnnouncesTheEntryTheArrowKeysMoveTo) {
  EditorViewController& editor = open(fixturePhoto());
  editor.segmentStyleOptions->setSelectedSegmentIndex(1);
  editor.segmentOptionChanged();
  editor.collectionThemes->setFocus();
  // Focus may arrive only after events have been handled, and both the first name heard and the
  // key presses depend on it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.collectionThemes->hasFocus(); }));
  QStringList heard{focusedEntryName(editor.collectionThemes)};
  // Row 3 of the colour tab takes no room: the keys step over it, and so does what is heard.
  for (int step = 0; step < 4; ++step) {
    QTest::keyClick(editor.collectionThemes, Qt::Key_Right);
    heard << focusedEntryName(editor.collectionThemes);
  }
  QTest::keyClick(editor.collectionThemes, Qt::Key_Left);
  heard << focusedEntryName(editor.collectionThemes);
  // From row 0, four steps right reach 1, 2, 4 and 5, and the step left returns to 4. With the
  // name heard at the start that makes six.
  const QStringList expected{lookTitle(1, 0), lookTitle(1, 1), lookTitle(1, 2), lookTitle(1, 4),
                             lookTitle(1, 5), lookTitle(1, 4)};
  EXPECT_EQ(heard, expected);
}

TEST_F(EditorAccessibility, ThePreviewSaysWhatItShows) {
  EditorViewController& editor = open(fixturePhoto());
  waitForWorkingCopy();
  EXPECT_EQ(accessibleName(editor.imagePreviewView), QStringLiteral("Preview: the photo"));
  tap(kFilters, kSepia);
  EXPECT_EQ(accessibleName(editor.imagePreviewView), QStringLiteral("Preview: Sepia Tone"));
  chooseVersion(3);
  EXPECT_EQ(accessibleName(editor.imagePreviewView), QStringLiteral("Preview: Black and white 3"));
  // Segment 0 goes back to the current result, which is still the photo because the sepia filter
  // changed only the preview.
  chooseVersion(0);
  EXPECT_EQ(accessibleName(editor.imagePreviewView), QStringLiteral("Preview: the photo"));
  tap(kSketch, 0);
  EXPECT_EQ(accessibleName(editor.imagePreviewView),
            QStringLiteral("Preview: %1").arg(lookTitle(kSketch, 0)));
  editor.sketchFilter();
  EXPECT_EQ(accessibleName(editor.imagePreviewView),
            QStringLiteral("Preview: Black-and-white finish"));
  // A step back or forth names the look of the step it comes to.
  QSignalSpy mixed(&editor, &EditorViewController::mixShown);
  // The count is read before the move, so a signal sent during the call is counted as well as a
  // later one. The result is false if none comes within 20 seconds.
  const auto step = [&](void (EditorViewController::*move)()) {
    const auto before = mixed.count();
    (editor.*move)();
    return QTest::qWaitFor([&] { return mixed.count() > before; }, 20000);
  };
  ASSERT_TRUE(step(&EditorViewController::undo));
  EXPECT_EQ(accessibleName(editor.imagePreviewView),
            QStringLiteral("Preview: %1").arg(lookTitle(kSketch, 0)));
  // The second step back already reaches the photo: the filter and the versions chosen earlier
  // left no steps, only the sketch and its finish did.
  ASSERT_TRUE(step(&EditorViewController::undo));
  EXPECT_EQ(accessibleName(editor.imagePreviewView), QStringLiteral("Preview: the photo"));
  ASSERT_TRUE(step(&EditorViewController::redo));
  EXPECT_EQ(accessibleName(editor.imagePreviewView),
            QStringLiteral("Preview: %1").arg(lookTitle(kSketch, 0)));
}

// A table of window sizes: wide, the common small screen, and narrow enough that rows wrap.
TEST_F(EditorAccessibility, TabGoesThroughTheControlsFromTopToBottomAndLeftToRight) {
  EditorViewController& editor = open(fixturePhoto());
  for (const QSize size : {QSize(1400, 800), QSize(1280, 720), QSize(900, 760)}) {
    editor.resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.size() == size; }));
    // Lets layout work still waiting after the resize finish, since the reading order is judged by
    // where the controls now are.
    QCoreApplication::processEvents();
    const QList<QWidget*> order = tabOrder(editor, editor.closeButton);
    // The walk starts at the close button and must end at the thumbnail strip, whichever way the
    // rows wrap at this size.
    EXPECT_EQ(order.first(), editor.closeButton.data());
    EXPECT_EQ(order.last(), editor.collectionThemes.data());
    EXPECT_EQ(outOfReadingOrder(order, editor), QStringList())
        << size.width() << "x" << size.height();
    // A control that Tab never reaches would not show up as out of order, so two of them are
    // looked for by themselves: the split button and the last of the six version segments.
    EXPECT_TRUE(order.contains(editor.splitButton.data()));
    EXPECT_TRUE(order.contains(editor.versionControl->segmentWidgets()[5]));
  }
}

}  // namespace
}  // namespace drawlume::testing
