/*
 * Adds a file to the desktop's shared list of recently used files through GLib's bookmark parser.
 * The existing list is loaded first, the entry is added or updated in memory, and the whole list
 * is written back.
 */
#include "platform/system/desktop_recent_files.h"

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <glib.h>

namespace drawlume::system {

namespace {

struct BookmarkFileFree {
  void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};

}  // namespace

QString desktopRecentFilesPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/recently-used.xbel");
}

bool addToDesktopRecentFiles(const QString& listPath, const QString& filePath,
                             const QString& mediaType) {
  const std::unique_ptr<GBookmarkFile, BookmarkFileFree> list(g_bookmark_file_new());
  const QByteArray listName = QFile::encodeName(listPath);
  GError* error = nullptr;
  // A missing list is fine and starts empty. One that exists but cannot be parsed stops here,
  // since writing would replace the entries of other programs.
  if (QFileInfo::exists(listPath) &&
      !g_bookmark_file_load_from_file(list.get(), listName.constData(), &error)) {
    g_clear_error(&error);
    return false;
  }
  const QByteArray uri =
      QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toEncoded();
  const QByteArray type = mediaType.toUtf8();
  const QByteArray program = QCoreApplication::applicationFilePath().toUtf8();
  // Creates the entry when the list has none for this URI.
  g_bookmark_file_set_mime_type(list.get(), uri.constData(), type.constData());
  // The application's own record of the use: its name, the command that opens the file, now.
  g_bookmark_file_add_application(list.get(), uri.constData(), "Drawlume",
                                  ("'" + program + "' %u").constData());
  if (!QDir().mkpath(QFileInfo(listPath).absolutePath())) return false;
  const bool written = g_bookmark_file_to_file(list.get(), listName.constData(), &error);
  // Does nothing when the write succeeded and error is still null.
  g_clear_error(&error);
  return written;
}

}  // namespace drawlume::system
