/*
 * Checks which index a segmented control reports after it is set from code, clicked or given new
 * segments. An index of -1 means that none is selected, and only the click is expected to send
 * valueChanged.
 */
#include "platform/ui/segmented_control.h"

#include <QAbstractButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace drawlume::ui {
namespace {

TEST(SegmentedControl, SelectionBySettingIsSilentAndNoneCanBeSelected) {
  SegmentedControl control;
  control.setSegments({"a", "b", "c"});
  QSignalSpy changes(&control, &SegmentedControl::valueChanged);
  EXPECT_EQ(control.numberOfSegments(), 3);
  EXPECT_EQ(control.selectedSegmentIndex(), -1);

  control.setSelectedSegmentIndex(2);
  EXPECT_EQ(control.selectedSegmentIndex(), 2);
  control.setSelectedSegmentIndex(-1);
  EXPECT_EQ(control.selectedSegmentIndex(), -1);
  EXPECT_EQ(changes.count(), 0);

  // Clicks the child button, named by its zero-based index, to stand in for the user.
  control.findChild<QAbstractButton*>(QStringLiteral("segment1"))->click();
  EXPECT_EQ(control.selectedSegmentIndex(), 1);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.front().front().toInt(), 1);
}

TEST(SegmentedControl, NewSegmentsReplaceTheOldOnes) {
  SegmentedControl control;
  control.setSegments({"a", "b", "c"});
  control.setSelectedSegmentIndex(2);
  control.setSegments({"x", "y"});
  EXPECT_EQ(control.numberOfSegments(), 2);
  // The old index 2 has no place among two segments; the selection is cleared, not moved to the
  // last one.
  EXPECT_EQ(control.selectedSegmentIndex(), -1);
}

}  // namespace
}  // namespace drawlume::ui
