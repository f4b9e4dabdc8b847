#pragma once

#include <QString>

#include "platform/system/date_components.h"

namespace drawlume::system {

// A local notification waiting for its moment.
struct NotificationRequest {
  QString identifier;
  QString title;
  QString body;
  DateComponents trigger;
  bool repeats = false;

  friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

// A request that has been shown on the desktop, with the notification service's id for it (0 when
// the service gave none), so that removing it can also close it there.
struct DeliveredNotification {
  NotificationRequest request;
  unsigned desktopId = 0;

  friend bool operator==(const DeliveredNotification&, const DeliveredNotification&) = default;
};

}  // namespace drawlume::system
