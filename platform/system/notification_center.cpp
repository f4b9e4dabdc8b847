#include "platform/system/notification_center.h"

#include <utility>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMetaObject>
#include <QProcess>
#include <QStandardPaths>

#include "platform/system/agent_control.h"
#include "platform/system/autostart_entry.h"
#include "platform/system/defaults.h"
#include "platform/system/delivery_agent.h"
#include "platform/system/desktop_notifier.h"

namespace drawlume::system {

namespace {

constexpr const char* kAuthorizationKey = "NotificationAuthorizationKey";

void answerLater(QObject* context, std::function<void()> answer) {
  QMetaObject::invokeMethod(context, std::move(answer), Qt::QueuedConnection);
}

}  // namespace

NotificationCenter::NotificationCenter(NotificationCenterSetup setup)
    : setup_(std::move(setup)), store_(setup_.storeFile) {
  if (const QCoreApplication* application = QCoreApplication::instance()) {
    connect(application, &QCoreApplication::aboutToQuit, this, &NotificationCenter::quitting);
  }
}

NotificationCenter& NotificationCenter::current() {
  static auto* center = new NotificationCenter(standardSetup());
  return *center;
}

NotificationCenterSetup NotificationCenter::standardSetup() {
  NotificationCenterSetup setup{
      .storeFile = NotificationStore::standardPath(),
      .autostartFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/autostart/io.github.drawlume.Drawlume.Reminders.desktop"),
      .agentCommand = {},
      .authorizationFile = Defaults::standard().filePath()};
  if (programDeliversReminders()) {
    setup.agentCommand = {QCoreApplication::applicationFilePath(),
                          QLatin1String(kDeliverRemindersOption)};
  }
  return setup;
}

void NotificationCenter::requestAuthorization(unsigned, AuthorizationCompletion completion) {
  if (authorizationStatus() != AuthorizationStatus::NotDetermined || !prompt_) {
    answerAuthorization(completion);
    return;
  }
  prompt_([this, completion = std::move(completion)](bool allowed) {
    setAuthorized(allowed);
    answerAuthorization(completion);
  });
}

void NotificationCenter::answerAuthorization(const AuthorizationCompletion& completion) {
  if (authorizationStatus() != AuthorizationStatus::Authorized) {
    answerLater(this, [completion] {
      completion(false, QStringLiteral("The user has not allowed notifications."));
    });
    return;
  }
  DesktopNotifier(QDBusConnection::sessionBus())
      .checkService([completion](bool answered, const QString& error) {
        completion(answered, answered ? std::nullopt : std::optional<QString>(error));
      });
}

AuthorizationStatus NotificationCenter::authorizationStatus() const {
  if (setup_.authorizationFile.isEmpty()) return status_;
  const long long stored =
      Defaults(setup_.authorizationFile).integer(QLatin1String(kAuthorizationKey));
  if (stored == static_cast<long long>(AuthorizationStatus::Denied)) {
    return AuthorizationStatus::Denied;
  }
  if (stored == static_cast<long long>(AuthorizationStatus::Authorized)) {
    return AuthorizationStatus::Authorized;
  }
  return AuthorizationStatus::NotDetermined;
}

void NotificationCenter::setAuthorized(bool allowed) {
  status_ = allowed ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
  if (!setup_.authorizationFile.isEmpty()) {
    Defaults(setup_.authorizationFile)
        .setInteger(QLatin1String(kAuthorizationKey), static_cast<long long>(status_));
  }
  if (!allowed) {
    removeAllDeliveredNotifications();
    removeAllPendingNotificationRequests();
  }
}

void NotificationCenter::add(const NotificationRequest& request, AddCompletion completion) {
  if (authorizationStatus() != AuthorizationStatus::Authorized) {
    if (completion) answerLater(this, [completion = std::move(completion)] { completion({}); });
    return;
  }
  const auto written =
      store_.update([&request](NotificationLists& lists) { lists.pending.push_back(request); });
  std::optional<QString> error;
  if (!written) error = written.error();
  if (completion)
    answerLater(this, [completion = std::move(completion), error] { completion(error); });
  if (written) deliverLater();
}

void NotificationCenter::removeAllDeliveredNotifications() {
  std::vector<DeliveredNotification> closed;
  store_.update(
      [&closed](NotificationLists& lists) { closed = std::exchange(lists.delivered, {}); });
  DesktopNotifier notifier(QDBusConnection::sessionBus());
  for (const DeliveredNotification& shown : closed) notifier.close(shown.desktopId);
}

void NotificationCenter::removeAllPendingNotificationRequests() {
  store_.update([](NotificationLists& lists) { lists.pending.clear(); });
  removeAutostartEntry(setup_.autostartFile);
  callDeliveryAgent(QDBusConnection::sessionBus(), "Quit");
}

std::vector<NotificationRequest> NotificationCenter::pendingNotificationRequests() const {
  return store_.read().pending;
}

std::vector<DeliveredNotification> NotificationCenter::deliveredNotifications() const {
  return store_.read().delivered;
}

// Requests come in sets: the agent is started once, after the current main-thread work. Once the
// application quits, queued work never runs: the agent is started at once.
void NotificationCenter::deliverLater() {
  if (quitting_) {
    startDelivery();
    return;
  }
  if (deliveryQueued_) return;
  deliveryQueued_ = true;
  answerLater(this, [this] {
    // Already started on the way out.
    if (!deliveryQueued_) return;
    deliveryQueued_ = false;
    startDelivery();
  });
}

// The agent reads the store: a running one is asked to look again, otherwise one is started. The
// autostart entry starts it at the next login if the session ends first. Without a session bus
// an agent could show nothing, so none is started until then.
void NotificationCenter::startDelivery() {
  if (setup_.agentCommand.isEmpty() || store_.read().pending.empty()) return;
  writeAutostartEntry(setup_.autostartFile, setup_.agentCommand);
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  if (deliveryAgentRunning(bus)) {
    callDeliveryAgent(bus, "Reschedule");
    return;
  }
  // An agent started on the way out may not own its name yet; it reads the store when it begins.
  if (startedWhileQuitting_) return;
  const bool started =
      QProcess::startDetached(setup_.agentCommand.front(), setup_.agentCommand.mid(1));
  startedWhileQuitting_ = started && quitting_;
}

// Whatever ends the event loop (the last window closed, a quit request, the session ending) passes
// here; requests added from then on go to the agent at once.
void NotificationCenter::quitting() {
  quitting_ = true;
  if (!deliveryQueued_) return;
  deliveryQueued_ = false;
  startDelivery();
}

}  // namespace drawlume::system
