/*
 * Follows the desktop's light or dark preference over D-Bus. The watcher subscribes to changes and
 * then sends one read; the answer and later signals both pass through colourSchemeFromSetting into
 * setScheme, which holds the current scheme and tells listeners when it differs.
 */
#include "platform/ui/colour_scheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace drawlume::ui {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

// The portal's Read wraps the value in one variant more than SettingChanged does.
QVariant unwrapped(QVariant value) {
  while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

}  // namespace

ColourScheme colourSchemeFromSetting(const QVariant& value) {
  bool isNumber = false;
  const uint number = unwrapped(value).toUInt(&isNumber);
  // Just 1 gives Dark; 0, 2, other numbers and values that are no number give Light.
  return isNumber && number == 1 ? ColourScheme::Dark : ColourScheme::Light;
}

ColourSchemeWatcher::ColourSchemeWatcher(QDBusConnection bus, QObject* parent) : QObject(parent) {
  if (!bus.isConnected()) return;
  // Subscribed before the read is sent, so a change between the two is not missed. The slot is
  // found by its text signature, which must keep matching settingChanged.
  bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
              this, SLOT(settingChanged(QString, QString, QDBusVariant)));
  QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                     kSettingsInterface, QStringLiteral("Read"));
  read << kAppearance << kColorScheme;
  // Asked without waiting: the window shows at once, in the scheme that comes with the answer.
  auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
  connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // On an error the scheme stays as it is, Light unless a signal has already set it.
    if (!reply.isError()) setScheme(colourSchemeFromSetting(reply.value().variant()));
    call->deleteLater();
  });
}

void ColourSchemeWatcher::settingChanged(const QString& group, const QString& key,
                                         const QDBusVariant& value) {
  // The signal reports other portal settings too, so both group and key must match.
  if (group == kAppearance && key == kColorScheme) {
    setScheme(colourSchemeFromSetting(value.variant()));
  }
}

void ColourSchemeWatcher::setScheme(ColourScheme scheme) {
  // A first answer of Light therefore emits nothing.
  if (scheme == scheme_) return;
  scheme_ = scheme;
  emit schemeChanged(scheme);
}

}  // namespace drawlume::ui
