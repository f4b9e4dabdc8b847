/*
 * Looks up colours and pictures by name among the compiled-in resources, reporting absence as an
 * empty result unless the caller requires the resource.
 */
#include "platform/ui/named_resources.h"

#include <QFile>
#include <QHash>
#include <QtGlobal>

namespace drawlume::ui {

std::optional<QColor> namedColor(const QString& name) {
  QFile file(QStringLiteral(":/colors/") + name);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Trimming lets the file end in a newline, which would otherwise make the colour invalid.
  const QColor color(QString::fromLatin1(file.readAll()).trimmed());
  if (!color.isValid()) return std::nullopt;
  return color;
}

QColor requiredColor(const QString& name) {
  if (auto color = namedColor(name)) return *color;
  missingApplicationResource(QStringLiteral("colour \"%1\"").arg(name));
}

QPixmap namedImage(const QString& name) {
  static QHash<QString, QPixmap> loaded;
  // Names without a picture are kept too, as null pixmaps, so they are not searched for again.
  if (const auto found = loaded.constFind(name); found != loaded.cend()) return *found;
  QPixmap picture;
  for (const char* extension : {".png", ".jpg"}) {
    // A PNG wins over a JPEG of the same name.
    if (picture.load(QStringLiteral(":/images/") + name + QLatin1String(extension))) break;
  }
  loaded.insert(name, picture);
  return picture;
}

void missingApplicationResource(const QString& what) {
  qFatal("Drawlume's own resource %s is missing; the installation is incomplete.",
         qPrintable(what));
}

}  // namespace drawlume::ui
