/*
 * Talks to the desktop's notification service over the bus held in bus_. Showing a notification
 * blocks until the service answers, because the id in the reply is what close needs later. Closing
 * sends its message without waiting, and the service check reports through a callback from the
 * event loop.
 */
#include "platform/system/desktop_notifier.h"

#include <utility>

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace drawlume::system {

namespace {

// Bounds the blocking wait in notify, so a service that hangs cannot hold the caller longer than
// ten seconds.
constexpr int kNotifyTimeoutMs = 10000;
constexpr const char* kApplicationId = "io.github.drawlume.Drawlume";

QDBusMessage notificationsCall(const char* method) {
  return QDBusMessage::createMethodCall(
      QLatin1String(kNotificationsService), QLatin1String(kNotificationsPath),
      QLatin1String(kNotificationsInterface), QLatin1String(method));
}

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

std::expected<unsigned, QString> DesktopNotifier::notify(const NotificationRequest& request) {
  if (!bus_.isConnected()) return std::unexpected(QStringLiteral("no session bus"));
  // A notification without a summary shows as a bare line on most desktops: the application's
  // name heads it when the request has no title.
  const QString summary = request.title.isEmpty() ? QStringLiteral("Drawlume") : request.title;
  // The urgency must travel as a D-Bus byte, hence the uchar; a plain int would go out as a 32-bit
  // integer.
  const QVariantMap hints{
      {QStringLiteral("desktop-entry"), QLatin1String(kApplicationId)},
      {QStringLiteral("sound-name"), QStringLiteral("message-new-instant")},
      {QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)},
  };
  QDBusMessage call = notificationsCall("Notify");
  // Order and types form the D-Bus signature of Notify. The 0u replaces no earlier notification
  // and must be unsigned; the final -1 leaves the display time to the service.
  call << QStringLiteral("Drawlume") << 0u << QLatin1String(kApplicationId) << summary
       << request.body << QStringList() << hints << -1;
  const QDBusMessage reply = bus_.call(call, QDBus::Block, kNotifyTimeoutMs);
  // A timeout also arrives here, as an error message rather than a reply.
  if (reply.type() != QDBusMessage::ReplyMessage) return std::unexpected(reply.errorMessage());
  if (reply.arguments().size() != 1 || reply.arguments().front().typeId() != QMetaType::UInt) {
    return std::unexpected(QStringLiteral("the notification service gave no id"));
  }
  return reply.arguments().front().toUInt();
}

void DesktopNotifier::close(unsigned desktopId) {
  // The service never gives out id 0, so there is nothing to close for it.
  if (!bus_.isConnected() || desktopId == 0) return;
  QDBusMessage call = notificationsCall("CloseNotification");
  call << desktopId;
  bus_.send(call);
}

void DesktopNotifier::checkService(
    std::function<void(bool answered, const QString& error)> answered) {
  if (!bus_.isConnected()) {
    // Deferred to the event loop, so the callback does not run inside this call, just as with a
    // real answer.
    QTimer::singleShot(
        0, [answered = std::move(answered)] { answered(false, QStringLiteral("no session bus")); });
    return;
  }
  // Owned by the application until the answer comes, so one still pending at exit is freed.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(notificationsCall("GetCapabilities")),
                                              QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                     // The watcher is still emitting its signal here, so it is deleted later, not
                     // at once.
                     finished->deleteLater();
                     answered(!finished->isError(),
                              finished->isError() ? finished->error().message() : QString());
                   });
}

}  // namespace drawlume::system
