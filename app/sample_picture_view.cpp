/*
 * Paints a picture so that it covers the whole view, cutting off what overhangs equally on both
 * sides and clipping the corners round.
 */
#include "app/sample_picture_view.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

namespace drawlume {

SamplePictureView::SamplePictureView(QWidget* parent) : QWidget(parent) {}

void SamplePictureView::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void SamplePictureView::setSide(int side) { setFixedSize(side, side); }

void SamplePictureView::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath corners;
  corners.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  painter.setClipPath(corners);
  // The largest middle part of the picture with the view's shape.
  const QSizeF source = picture_.deviceIndependentSize();
  // The larger ratio makes the picture cover both directions. A 200 by 100 picture in a view of
  // side 100 gives max(0.5, 1) = 1, so the part is 100 by 100 and starts at x = 50.
  const qreal scale = std::max(width() / source.width(), height() / source.height());
  const QSizeF part(width() / scale, height() / scale);
  const QRectF middle(QPointF((source.width() - part.width()) / 2,
                              (source.height() - part.height()) / 2),
                      part);
  // The source rectangle of drawPixmap counts device pixels, while the sizes above do not: at
  // ratio 2, x = 50 becomes 100.
  const qreal ratio = picture_.devicePixelRatio();
  painter.drawPixmap(QRectF(rect()), picture_,
                     QRectF(middle.topLeft() * ratio, middle.size() * ratio));
}

}  // namespace drawlume
