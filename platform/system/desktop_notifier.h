#pragma once

#include <expected>
#include <functional>

#include <QDBusConnection>
#include <QString>

#include "platform/system/notification_request.h"

namespace drawlume::system {

// The freedesktop notification service (org.freedesktop.Notifications) on a bus.
class DesktopNotifier {
 public:
  explicit DesktopNotifier(QDBusConnection bus);

  // Shows the request now; the service's id for it, or the bus error. Waits for the answer.
  std::expected<unsigned, QString> notify(const NotificationRequest& request);

  // Closes a shown notification; does not wait.
  void close(unsigned desktopId);

  // Asks whether a service answers; `answered` runs later on the calling thread with the outcome
  // and the error when there was none.
  void checkService(std::function<void(bool answered, const QString& error)> answered);

 private:
  QDBusConnection bus_;
};

inline constexpr const char* kNotificationsService = "org.freedesktop.Notifications";
inline constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";
inline constexpr const char* kNotificationsInterface = "org.freedesktop.Notifications";

}  // namespace drawlume::system
