/*
 * Turns a picker row into the values of a cell and paints a cell from those values alone.
 * configureCell knows the row, the tab and the selection, while paintCell sees just the finished
 * cell, so configuring has to come first.
 */
#include "editor/editor_sketch_type_cell.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "editor/picker_items.h"

namespace drawlume {

void configureCell(MyCollectionViewCell& cell, int segment, std::int64_t row,
                   std::int64_t selectedFilterIndex, const ImageLookup& lookup,
                   const std::optional<QColor>& theme) {
  cell.title = QStringLiteral("T-%1").arg(row);
  const QPixmap picture = lookup(QString::fromStdString(thumbnailName(segment, row)));
  if (!picture.isNull()) cell.image = picture;
  cell.borderWidth = kCellBorderWidth;
  // A selected row without a theme colour also gets the transparent frame, which paintCell then
  // skips because its alpha is 0.
  cell.borderColor = row == selectedFilterIndex && theme ? *theme : QColor(Qt::transparent);
}

void paintCell(QPainter& painter, const QRect& bounds, const MyCollectionViewCell& cell) {
  if (bounds.width() <= 0 || bounds.height() <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(bounds), kCellCornerRadius, kCellCornerRadius);
  painter.setClipPath(rounded);

  // The label goes down before the picture, so an opaque thumbnail hides it and it shows where
  // there is none.
  painter.setPen(Qt::white);
  painter.drawText(bounds, Qt::AlignCenter, cell.title);

  if (!cell.image.isNull()) {
    // Aspect fill: the picture covers the square and its overhang is cut away.
    const QSizeF covered = QSizeF(cell.image.size()).scaled(QSizeF(bounds.size()), Qt::KeepAspectRatioByExpanding);
    const QRectF target(bounds.center().x() + 0.5 - covered.width() / 2,
                        bounds.center().y() + 0.5 - covered.height() / 2, covered.width(),
                        covered.height());
    painter.drawPixmap(target, cell.image, QRectF(cell.image.rect()));
  }

  if (cell.borderWidth > 0 && cell.borderColor.alpha() > 0) {
    // A pen paints half its width to each side of its line. With a width of 3 the line moves in by
    // 1.5 and its radius falls from 10 to 8.5, which keeps the outer edge on the clipped corner.
    const qreal inset = cell.borderWidth / 2.0;
    painter.setPen(QPen(cell.borderColor, cell.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(bounds).adjusted(inset, inset, -inset, -inset),
                            kCellCornerRadius - inset, kCellCornerRadius - inset);
  }
  painter.restore();
}

}  // namespace drawlume
