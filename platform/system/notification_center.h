#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/system/notification_request.h"
#include "platform/system/notification_store.h"

namespace drawlume::system {

// Where the centre keeps its lists and how it starts the delivery agent.
struct NotificationCenterSetup {
  QString storeFile;
  // The XDG autostart entry that starts the agent at login while requests are pending.
  QString autostartFile;
  // The agent's program and arguments; empty when this program cannot deliver (then requests are
  // kept but nothing shows them while the application is closed).
  QStringList agentCommand;
};

// The options of an authorisation request, as bits.
enum AuthorizationOption : unsigned {
  kAuthorizationBadge = 1,
  kAuthorizationSound = 2,
  kAuthorizationAlert = 4,
};

// Local notifications: requests are kept outside the process (NotificationStore) and shown at their
// moment on the desktop through the freedesktop notification service, by the delivery agent also
// while the application is closed. Main thread only; completions run later on the main thread.
// Requests added while the application quits are handed to the agent before the process ends.
class NotificationCenter : public QObject {
 public:
  explicit NotificationCenter(NotificationCenterSetup setup);

  // The user's centre, set up by standardSetup().
  static NotificationCenter& current();
  // The user's data and autostart folders; the agent command once runDeliveryAgentIfAsked has
  // been called by this program's main, none otherwise.
  static NotificationCenterSetup standardSetup();

  const NotificationCenterSetup& setup() const { return setup_; }
  // The program the centre starts as its agent from now on (tests give a stand-in).
  void setAgentCommand(QStringList command) { setup_.agentCommand = std::move(command); }

  // Granted when a notification service answers on the session bus; `error` says why not.
  using AuthorizationCompletion =
      std::function<void(bool granted, const std::optional<QString>& error)>;
  void requestAuthorization(unsigned options, AuthorizationCompletion completion);

  // Keeps the request and sees that the agent will deliver it; `completion` gets the error when
  // it could not be kept.
  using AddCompletion = std::function<void(const std::optional<QString>& error)>;
  void add(const NotificationRequest& request, AddCompletion completion);

  // Forgets the delivered notifications and closes them on the desktop.
  void removeAllDeliveredNotifications();
  // Forgets the pending requests, removes the autostart entry and tells the agent to quit.
  void removeAllPendingNotificationRequests();

  std::vector<NotificationRequest> pendingNotificationRequests() const;
  std::vector<DeliveredNotification> deliveredNotifications() const;

 private:
  void deliverLater();
  void startDelivery();
  void quitting();

  NotificationCenterSetup setup_;
  NotificationStore store_;
  bool deliveryQueued_ = false;
  bool quitting_ = false;
  bool startedWhileQuitting_ = false;
};

}  // namespace drawlume::system
