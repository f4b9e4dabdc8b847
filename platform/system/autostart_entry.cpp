#include "platform/system/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace drawlume::system {

namespace {

// Inside double quotes, '"', '`', '$' and '\' take a backslash, and a literal '%' is doubled (one
// starts a field code, even inside quotes). The entry's own string escaping then doubles every
// backslash and writes line breaks and tabs as escapes.
QString quoteArgument(const QString& argument) {
  QString quoted;
  for (const QChar c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
    if (c == u'%') quoted += c;
  }
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'\n', QStringLiteral("\\n"));
  quoted.replace(u'\t', QStringLiteral("\\t"));
  quoted.replace(u'\r', QStringLiteral("\\r"));
  return u'"' + quoted + u'"';
}

}  // namespace

QString desktopExecLine(const QStringList& command) {
  QStringList quoted;
  for (const QString& argument : command) quoted << quoteArgument(argument);
  return quoted.join(u' ');
}

bool writeAutostartEntry(const QString& filePath, const QStringList& command) {
  if (command.isEmpty() || !QDir().mkpath(QFileInfo(filePath).absolutePath())) return false;
  const QString entry = QStringLiteral(
                            "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=Drawlume Reminders\n"
                            "Comment=Shows Drawlume's reminders at their time\n"
                            "Exec=%1\n"
                            "Icon=io.github.drawlume.Drawlume\n"
                            "NoDisplay=true\n"
                            "Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n")
                            .arg(desktopExecLine(command));
  QSaveFile file(filePath);
  return file.open(QIODevice::WriteOnly) && file.write(entry.toUtf8()) >= 0 && file.commit();
}

void removeAutostartEntry(const QString& filePath) { QFile::remove(filePath); }

}  // namespace drawlume::system
