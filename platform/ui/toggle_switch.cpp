/*
 * Paints a checkable button as a pill with a white knob, at the right when on and at the left when
 * off. QAbstractButton does the toggling; paintEvent works everything out from the current state
 * and size.
 */
#include "platform/ui/toggle_switch.h"

#include <QPainter>
#include <QPalette>

namespace drawlume::ui {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const { return {44, 24}; }

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The one pixel inset leaves room for the focus outline, which reaches 0.75 beyond the pill. At
  // the hinted 44 x 24 the pill is 42 x 22 and the knob 18 wide, starting at x 23 when on and 3
  // when off.
  const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
  const qreal radius = pill.height() / 2;
  QColor ground = isChecked() ? palette().color(QPalette::Highlight)
                              : palette().color(QPalette::Mid);
  if (!isEnabled()) ground.setAlphaF(0.4f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ground);
  painter.drawRoundedRect(pill, radius, radius);
  const qreal knob = pill.height() - 4;
  const qreal x = isChecked() ? pill.right() - 2 - knob : pill.left() + 2;
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(x, pill.top() + 2, knob, knob));
  if (hasFocus()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(pill, radius, radius);
  }
}

}  // namespace drawlume::ui
