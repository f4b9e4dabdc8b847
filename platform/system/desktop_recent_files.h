#pragma once

#include <QString>

namespace drawlume::system {

// The desktop's list of recently used files, `recently-used.xbel` in the user's data folder, which
// file managers show as Recent. Read and written through GLib's bookmark file.
QString desktopRecentFilesPath();

// Adds `filePath` (made absolute) as used now by Drawlume, with its media type, to the list in
// `listPath`; false when the list could not be read or written. A damaged list is left as it is.
bool addToDesktopRecentFiles(const QString& listPath, const QString& filePath,
                             const QString& mediaType);

}  // namespace drawlume::system
