#include "platform/ui/screen_sized_preview.h"

#include <QImageIOHandler>
#include <QImageReader>

namespace drawlume::ui {

QImage readScreenSizedPreview(const QString& path, const QSize& bound) {
  if (bound.isEmpty()) return {};
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize stored = reader.size();
  if (!stored.isValid() || stored.isEmpty()) return {};
  // The bound applies to the picture as shown; a turned picture is stored the other way round.
  const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
  const QSize storedBound = turned ? bound.transposed() : bound;
  if (stored.width() > storedBound.width() || stored.height() > storedBound.height()) {
    reader.setScaledSize(stored.scaled(storedBound, Qt::KeepAspectRatio));
  }
  return reader.read();
}

}  // namespace drawlume::ui
