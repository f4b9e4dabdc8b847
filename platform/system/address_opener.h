#pragma once

#include <QUrl>

namespace drawlume::system {

// Opening web addresses in the user's browser. "Can open" means a valid http or https address and a
// handler present: one registered with QDesktopServices::setUrlHandler, or the desktop's opener.
bool canOpenAddress(const QUrl& address);

// Opens the address in the system browser when canOpenAddress allows it; false otherwise.
bool openAddress(const QUrl& address);

// Parses `text` as a web address and opens it when it can be opened; anything else is dropped
// without a message. True when it was handed to the browser.
bool openAddressText(const QString& text);

}  // namespace drawlume::system
