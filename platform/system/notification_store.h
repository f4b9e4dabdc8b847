#pragma once

#include <expected>
#include <functional>
#include <vector>

#include <QString>

#include "platform/system/notification_request.h"

namespace drawlume::system {

// What the notification centre keeps between processes.
struct NotificationLists {
  std::vector<NotificationRequest> pending;
  std::vector<DeliveredNotification> delivered;
};

// The lists in a JSON file in the user's data folder, shared by the application and the delivery
// agent. Every change is read, made and written under a lock file, so the two never lose each
// other's changes; the file is replaced atomically. A damaged file reads as empty lists and is kept
// beside it as "<name>.damaged" when it is next written.
class NotificationStore {
 public:
  explicit NotificationStore(QString filePath);

  // "Drawlume/notifications.json" in the user's data folder.
  static QString standardPath();

  const QString& filePath() const { return filePath_; }

  NotificationLists read() const;

  // Applies `change` to the stored lists and writes them; the lists written, or why not.
  std::expected<NotificationLists, QString> update(
      const std::function<void(NotificationLists&)>& change);

 private:
  QString filePath_;
};

}  // namespace drawlume::system
