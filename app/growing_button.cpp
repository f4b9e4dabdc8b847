/*
 * Paints a normal push button through a transform about its centre, so a change of scale needs a
 * repaint and no new layout.
 */
#include "app/growing_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace drawlume {

GrowingButton::GrowingButton(QWidget* parent) : QPushButton(parent) {}

void GrowingButton::setScale(qreal scale) {
  scale_ = scale;
  update();
}

void GrowingButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  const QPointF centre = QRectF(rect()).center();
  // A point p lands at centre + scale × (p − centre): with the centre at 50 and a scale of 0.65,
  // the edge at 0 moves to 17.5.
  painter.translate(centre);
  painter.scale(scale_, scale_);
  painter.translate(-centre);
  QStyleOptionButton option;
  initStyleOption(&option);
  painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace drawlume
