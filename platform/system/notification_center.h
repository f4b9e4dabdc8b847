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
  // The defaults store that keeps the user's answer to the authorisation question; empty: the
  // answer is kept in memory only.
  QString authorizationFile = {};
};

// The user's answer to whether the application may show notifications.
enum class AuthorizationStatus { NotDetermined = 0, Denied = 1, Authorized = 2 };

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

  // Asks the user whether notifications may be shown and calls `answer` with the reply, later or
  // never (the question closed unanswered).
  using AuthorizationPrompt = std::function<void(std::function<void(bool allowed)> answer)>;
  void setAuthorizationPrompt(AuthorizationPrompt prompt) { prompt_ = std::move(prompt); }

  // The user is asked once, through the prompt, and the answer kept. Granted when the user allowed
  // it and a notification service answers on the session bus; `error` says why not.
  using AuthorizationCompletion =
      std::function<void(bool granted, const std::optional<QString>& error)>;
  void requestAuthorization(unsigned options, AuthorizationCompletion completion);

  AuthorizationStatus authorizationStatus() const;
  // Keeps the user's answer. Refusing also removes every pending request, the autostart entry and
  // the agent at once.
  void setAuthorized(bool allowed);

  // Keeps the request and sees that the agent will deliver it; `completion` gets the error when
  // it could not be kept. Without authorisation the request is accepted and dropped: nothing is
  // kept, no agent started, no autostart entry written.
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

  void answerAuthorization(const AuthorizationCompletion& completion);

  NotificationCenterSetup setup_;
  NotificationStore store_;
  AuthorizationPrompt prompt_;
  AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
  bool deliveryQueued_ = false;
  bool quitting_ = false;
  bool startedWhileQuitting_ = false;
};

}  // namespace drawlume::system
