/*
 * Keeps the recent list as JSON text under one key of the defaults store. Nothing is cached: each
 * change reads the list through paths(), edits the copy and writes it back whole.
 */
#include "app/recent_photos.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>

#include "platform/system/defaults.h"
#include "platform/system/desktop_recent_files.h"

namespace drawlume {

namespace {

// A JSON array of texts: any character a path may hold survives the INI file.
constexpr const char* kRecentPhotosKey = "RecentPhotos";

}  // namespace

// Missing or malformed text parses to an empty array and so gives an empty list. Entries that are
// not texts, are empty or repeat an earlier one are skipped and do not count towards the limit.
QStringList RecentPhotos::paths() const {
  const QJsonDocument stored =
      QJsonDocument::fromJson(store_.text(QLatin1String(kRecentPhotosKey)).toUtf8());
  QStringList paths;
  for (const QJsonValue& entry : stored.array()) {
    if (entry.isString() && !entry.toString().isEmpty() && !paths.contains(entry.toString())) {
      paths << entry.toString();
    }
    if (paths.size() == kLimit) break;
  }
  return paths;
}

void RecentPhotos::add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList updated = paths();
  // A photo already listed moves to the front instead of appearing twice.
  updated.removeAll(absolute);
  updated.prepend(absolute);
  // With ten stored, a new photo makes eleven and the last one falls off.
  write(updated.mid(0, kLimit));
}

// Compares the text as given, so the path must have the absolute form that add() stored.
void RecentPhotos::remove(const QString& path) {
  QStringList updated = paths();
  updated.removeAll(path);
  write(updated);
}

void RecentPhotos::write(const QStringList& paths) {
  store_.setText(QLatin1String(kRecentPhotosKey),
                 QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(paths))
                                       .toJson(QJsonDocument::Compact)));
}

void rememberOpenedPhoto(const QString& path) {
  RecentPhotos(system::Defaults::standard()).add(path);
  system::addToDesktopRecentFiles(system::desktopRecentFilesPath(), path,
                                  QMimeDatabase().mimeTypeForFile(path).name());
}

}  // namespace drawlume
