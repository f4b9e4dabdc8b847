/*
 * Hands web addresses to the desktop; text and parsed addresses go through the same check first.
 */
#include "platform/system/address_opener.h"

#include <QDesktopServices>
#include <QStandardPaths>

namespace drawlume::system {

bool canOpenAddress(const QUrl& address) {
  if (!address.isValid() || address.host().isEmpty()) return false;
  const QString scheme = address.scheme();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
  return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

bool openAddress(const QUrl& address) {
  return canOpenAddress(address) && QDesktopServices::openUrl(address);
}

// Strict parsing leaves malformed text invalid instead of repairing it, so the check refuses it.
bool openAddressText(const QString& text) { return openAddress(QUrl(text, QUrl::StrictMode)); }

}  // namespace drawlume::system
