/*
 * Builds a row of checkable buttons and lets an exclusive QButtonGroup keep the selection. Each
 * button's id in the group is its segment index, and the lookups, the selection and valueChanged
 * all rest on that. A click travels from the group's idClicked straight to valueChanged, while
 * selection from code does not emit it.
 */
#include "platform/ui/segmented_control.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

namespace drawlume::ui {

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::valueChanged);
}

// Replaces all segments and leaves none selected. The tool tip is copied into each button here, so
// set it before calling this.
void SegmentedControl::setSegments(const QStringList& titles) {
  // buttons() returns a list of its own, so removing from the group does not disturb the loop.
  for (QAbstractButton* button : group_->buttons()) {
    group_->removeButton(button);
    delete button;
  }
  for (int i = 0; i < titles.size(); ++i) {
    auto* button = new QToolButton(this);
    button->setText(titles[i]);
    button->setCheckable(true);
    // What the control as a whole is for, read out with each segment.
    button->setAccessibleDescription(toolTip());
    button->setAutoRaise(false);
    button->setObjectName(QStringLiteral("segment%1").arg(i));
    // For style sheets to match on: three titles give first, middle, last; a single one counts as
    // first.
    button->setProperty("segmentPosition", i == 0 ? "first" : i + 1 == titles.size() ? "last" : "middle");
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group_->addButton(button, i);
    layout()->addWidget(button);
  }
}

void SegmentedControl::setSegmentAccessibleNames(const QStringList& names) {
  for (int i = 0; i < names.size(); ++i) {
    if (QAbstractButton* button = group_->button(i)) button->setAccessibleName(names[i]);
  }
}

QList<QWidget*> SegmentedControl::segmentWidgets() const {
  QList<QWidget*> widgets;
  for (int i = 0; i < numberOfSegments(); ++i) widgets << group_->button(i);
  return widgets;
}

int SegmentedControl::numberOfSegments() const { return static_cast<int>(group_->buttons().size()); }

// The group reports -1 when no button is checked.
int SegmentedControl::selectedSegmentIndex() const { return group_->checkedId(); }

void SegmentedControl::setSelectedSegmentIndex(int index) {
  const QSignalBlocker quiet(group_);
  // An index without a button, such as -1, falls through and clears the selection.
  if (QAbstractButton* button = group_->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; clearing needs it open for a moment.
  group_->setExclusive(false);
  if (QAbstractButton* checked = group_->checkedButton()) checked->setChecked(false);
  group_->setExclusive(true);
}

}  // namespace drawlume::ui
