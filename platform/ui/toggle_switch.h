#pragma once

#include <QAbstractButton>

namespace drawlume::ui {

// An on/off switch: a pill in the highlight colour with its knob right when on, grey with its knob
// left when off. Checkable; Space toggles it when it has the focus.
class ToggleSwitch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace drawlume::ui
