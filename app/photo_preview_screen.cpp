#include "app/photo_preview_screen.h"

#include <utility>

#include <QPainter>
#include <QPalette>

namespace drawlume {

PhotoPreviewScreen::PhotoPreviewScreen(QImage preview, QWidget* parent)
    : BaseViewController(parent), preview_(std::move(preview)) {
  setObjectName(QStringLiteral("PhotoPreviewScreen"));
}

// Fitted into the screen with a margin, on the editor's ground, so the editor replaces it calmly.
void PhotoPreviewScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base).darker(112));
  const QRect room = rect().adjusted(16, 16, -16, -16);
  if (preview_.isNull() || room.isEmpty()) return;
  const QSize shown = preview_.size().scaled(room.size(), Qt::KeepAspectRatio);
  const QRect target(room.left() + (room.width() - shown.width()) / 2,
                     room.top() + (room.height() - shown.height()) / 2, shown.width(),
                     shown.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, preview_);
}

}  // namespace drawlume
