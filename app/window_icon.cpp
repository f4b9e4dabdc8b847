/*
 * Asks the icon theme first, then falls back to assembling an icon from PNG files located relative
 * to the program's folder.
 */
#include "app/window_icon.h"

#include <QDir>
#include <QFileInfo>

namespace drawlume {

namespace {

const QString kIconName = QStringLiteral("io.github.drawlume.Drawlume");

}  // namespace

QIcon applicationIcon(const QString& programFolder) {
  const QIcon themed = QIcon::fromTheme(kIconName);
  if (!themed.isNull()) return themed;
  QIcon built;
  const QDir icons(programFolder + QStringLiteral("/../resources/icons"));
  for (const int size : kIconSizes) {
    const QString file =
        icons.filePath(QStringLiteral("%1x%1/%2.png").arg(size).arg(kIconName));
    // Sizes without a file are skipped; if none exists, the returned icon is null.
    if (QFileInfo::exists(file)) built.addFile(file, QSize(size, size));
  }
  return built;
}

}  // namespace drawlume
