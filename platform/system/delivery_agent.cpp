#include "platform/system/delivery_agent.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QTimer>

#include "platform/console/console.h"
#include "platform/system/agent_control.h"
#include "platform/system/autostart_entry.h"
#include "platform/system/clock.h"
#include "platform/system/desktop_notifier.h"
#include "platform/system/notification_center.h"
#include "platform/system/notification_store.h"

namespace drawlume::system {

namespace {

// The agent looks at the clock at least this often: timers do not run while the computer sleeps,
// and a reminder due during sleep is then shown soon after waking. A request the notification
// service refused is tried again after the same time.
constexpr auto kLongestSleep = std::chrono::minutes(1);

// One line on standard error, in a single write.
void errorLine(const QString& problem) {
  const std::string line =
      "drawlume " + std::string(kDeliverRemindersOption) + ": " + problem.toStdString() + "\n";
  std::fputs(line.c_str(), stderr);
}

bool holdsIdentifier(const std::vector<NotificationRequest>& requests, const QString& identifier) {
  return std::any_of(requests.begin(), requests.end(),
                     [&](const NotificationRequest& r) { return r.identifier == identifier; });
}

// The agent process: owns the well-known name, delivers, sleeps until the next request is due and
// exits when nothing is pending.
class Agent {
 public:
  Agent(QDBusConnection bus, const NotificationCenterSetup& setup)
      : bus_(std::move(bus)), setup_(setup), store_(setup.storeFile), notifier_(bus_) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { step(); });
    QObject::connect(&control_, &AgentControl::lookAgain, [this] { step(); });
  }

  // False when another agent owns the name.
  bool start() {
    if (!claimName()) return false;
    bus_.registerObject(QLatin1String(kDeliveryAgentPath), &control_,
                        QDBusConnection::ExportAllSlots);
    QTimer::singleShot(0, [this] { step(); });
    return true;
  }

 private:
  bool claimName() { return bus_.registerService(QLatin1String(kDeliveryAgentService)); }

  void step() {
    if (!bus_.isConnected()) {
      QCoreApplication::exit(1);
      return;
    }
    const std::optional<QDateTime> next =
        deliverDueRequests(store_, notifier_, SystemClock::shared());
    if (!next) {
      finishIfIdle();
      return;
    }
    const auto wait =
        std::chrono::milliseconds(std::max<qint64>(0, QDateTime::currentDateTime().msecsTo(*next)));
    timer_.start(std::min<std::chrono::milliseconds>(wait, kLongestSleep));
  }

  // Gives up the name first, then looks at the store once more: requests added before the
  // application saw the name go are found here, later ones start a new agent. A store that cannot
  // be written (a delivery could not be recorded either) ends the agent: it would otherwise show
  // the same reminders again and again, or wait for ever with nothing it can do.
  void finishIfIdle() {
    bus_.unregisterService(QLatin1String(kDeliveryAgentService));
    bool idle = false;
    const auto looked = store_.update([&](NotificationLists& lists) {
      idle = lists.pending.empty();
      if (idle) removeAutostartEntry(setup_.autostartFile);
    });
    if (!looked) {
      errorLine(looked.error());
      QCoreApplication::exit(1);
      return;
    }
    if (idle || !claimName()) {
      QCoreApplication::quit();
      return;
    }
    // Requests came in meanwhile.
    timer_.start(std::chrono::milliseconds(0));
  }

  QDBusConnection bus_;
  NotificationCenterSetup setup_;
  NotificationStore store_;
  DesktopNotifier notifier_;
  AgentControl control_;
  QTimer timer_;
};

int runAgent(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Drawlume"));
  QCoreApplication::setOrganizationName(QStringLiteral("Drawlume"));
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    consoleLine("deliver-reminders - no session bus: " + bus.lastError().message().toStdString());
    return 1;
  }
  Agent agent(bus, NotificationCenter::standardSetup());
  if (!agent.start()) return 0;
  return QCoreApplication::exec();
}

}  // namespace

std::optional<int> runDeliveryAgentIfAsked(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kDeliverRemindersOption) == 0) return runAgent(argc, argv);
  setProgramDeliversReminders();
  return std::nullopt;
}

std::optional<QDateTime> deliverDueRequests(NotificationStore& store, DesktopNotifier& notifier,
                                            const Clock& clock) {
  const QDateTime now = clock.now();
  const QTimeZone zone = now.timeZone();
  std::vector<DeliveredNotification> shown;
  std::vector<QString> impossible;
  for (const NotificationRequest& request : store.read().pending) {
    const std::optional<QDateTime> due = startOfHour(request.trigger, zone);
    if (!due) {
      impossible.push_back(request.identifier);
    } else if (*due <= now) {
      if (auto id = notifier.notify(request)) {
        shown.push_back({request, *id});
      } else {
        consoleLine("Error delivering notification: " + id.error().toStdString());
      }
    }
  }

  // The application may have changed the lists meanwhile: a request it removed is closed again.
  std::vector<unsigned> withdrawn;
  std::optional<QDateTime> next;
  store.update([&](NotificationLists& lists) {
    for (const DeliveredNotification& delivered : shown) {
      if (holdsIdentifier(lists.pending, delivered.request.identifier)) {
        lists.delivered.push_back(delivered);
      } else {
        withdrawn.push_back(delivered.desktopId);
      }
    }
    std::erase_if(lists.pending, [&](const NotificationRequest& request) {
      return std::find(impossible.begin(), impossible.end(), request.identifier) !=
                 impossible.end() ||
             std::any_of(shown.begin(), shown.end(), [&](const DeliveredNotification& d) {
               return d.request.identifier == request.identifier;
             });
    });
    for (const NotificationRequest& request : lists.pending) {
      const std::optional<QDateTime> due = startOfHour(request.trigger, zone);
      // Refused by the service (or not yet valid): tried again after the longest sleep.
      const QDateTime at =
          due && *due > now ? *due : now.addSecs(std::chrono::seconds(kLongestSleep).count());
      if (!next || at < *next) next = at;
    }
  });
  for (unsigned id : withdrawn) notifier.close(id);
  return next;
}

}  // namespace drawlume::system
