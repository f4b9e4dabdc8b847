#pragma once

#include <QString>
#include <QStringList>

namespace drawlume::system {

// The Exec line of a desktop entry that runs `command` (program and arguments), each quoted as
// the Desktop Entry Specification asks, so a path with spaces, quotes, percent signs or even line
// breaks runs as it is.
QString desktopExecLine(const QStringList& command);

// Writes the XDG autostart entry that runs `command` at login, atomically; false when it could not.
bool writeAutostartEntry(const QString& filePath, const QStringList& command);

void removeAutostartEntry(const QString& filePath);

}  // namespace drawlume::system
