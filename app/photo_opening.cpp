/*
 * Turns a chosen path into a decoded image or a ready-made error sentence, and builds the dialog
 * filter from the decoder's own extension list, so the two agree.
 */
#include "app/photo_opening.h"

#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include "platform/imaging/codec.h"
#include "platform/imaging/printable_name.h"

namespace drawlume {

std::expected<ImagePtr, QString> openPhoto(const QString& path) {
  auto photo = decodeImageFile(path.toStdString());
  if (!photo) {
    // Only the file name goes into the message, passed through printableName first; the decoder's
    // reason fills the second place.
    return std::unexpected(QObject::tr("\"%1\" cannot be opened: %2.")
                               .arg(QString::fromStdString(printableName(
                                        QFileInfo(path).fileName().toStdString())),
                                    QString::fromStdString(photo.error())));
  }
  return *photo;
}

QString photoFileFilter() {
  QStringList patterns;
  for (const std::string_view extension : kDecodableExtensions) {
    // The length is passed along because a string_view need not end in a null character.
    patterns << QStringLiteral("*") + QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
  }
  return QObject::tr("Photos (%1)").arg(patterns.join(QLatin1Char(' ')));
}

}  // namespace drawlume
