#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

namespace drawlume::ui {

// A row of joined, mutually exclusive buttons; segment indices count from 0, −1 is none selected.
class SegmentedControl : public QWidget {
  Q_OBJECT

 public:
  explicit SegmentedControl(QWidget* parent = nullptr);

  void setSegments(const QStringList& titles);
  // What a screen reader calls each segment where its title alone says too little ("1" is
  // "Black and white 1"); one name per segment, in order.
  void setSegmentAccessibleNames(const QStringList& names);
  // The segments' buttons, first to last, for the screen's focus order.
  QList<QWidget*> segmentWidgets() const;
  int numberOfSegments() const;
  int selectedSegmentIndex() const;
  // Selects without emitting valueChanged, like a program setting the control.
  void setSelectedSegmentIndex(int index);

 signals:
  // The user picked a segment.
  void valueChanged(int index);

 private:
  QButtonGroup* group_;
};

}  // namespace drawlume::ui
