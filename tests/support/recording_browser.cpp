/*
 * Routes http and https addresses passed to QDesktopServices into a string list, from construction
 * until destruction.
 */
#include "tests/support/recording_browser.h"

#include <QDesktopServices>

namespace drawlume::testing {

RecordingBrowser::RecordingBrowser() {
  // Qt looks the slot up by this string at run time, so renaming open would still compile.
  QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

RecordingBrowser::~RecordingBrowser() {
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void RecordingBrowser::open(const QUrl& address) { opened << address.toString(); }

}  // namespace drawlume::testing
