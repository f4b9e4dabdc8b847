/*
 * Answers D-Bus notification calls on a worker thread and keeps what arrived in two vectors, which
 * the accessors copy out under the mutex that guards the writes. The constructor takes the bus
 * name only after the object is exported, so a client that sees the name can already call it. The
 * destructor gives up the name first and stops the thread last.
 */
#include "tests/support/stand_in_notifications.h"

#include <mutex>

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QThread>

namespace drawlume::testing {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

}  // namespace

// The class info sets the interface name under which the slots are exported; without it Qt would
// derive one from the class name.
class StandInNotifications::Service : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  mutable std::mutex mutex;
  std::vector<ReceivedNotification> shown;
  std::vector<unsigned> closed;

 public slots:
  uint Notify(const QString& appName, uint, const QString&, const QString& summary,
              const QString& body, const QStringList&, const QVariantMap& hints, int) {
    const std::lock_guard lock(mutex);
    // Ids follow the number of records: the first call returns 1, the third 3. The unnamed uint,
    // the id to replace, is ignored, so a replacement is recorded as a new entry.
    const auto id = static_cast<unsigned>(shown.size() + 1);
    shown.push_back({appName, summary, body, hints, id});
    return id;
  }

  void CloseNotification(uint id) {
    const std::lock_guard lock(mutex);
    // The id is not checked against shown, and the shown entry stays, so later ids are unaffected.
    closed.push_back(id);
  }

  QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

struct StandInNotifications::State {
  QThread thread;
  Service service;
  QDBusConnection bus{QString()};
  bool registered = false;
};

StandInNotifications::StandInNotifications() : state_(std::make_unique<State>()) {
  static int connections = 0;
  // connectToBus returns the existing connection when a name is already in use, so each instance
  // needs a new one.
  const QString name = QStringLiteral("stand-in-notifications-%1").arg(++connections);
  state_->bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
  state_->thread.start();
  state_->service.moveToThread(&state_->thread);
  // The chain stops at the first failure, so the name is not requested for an object that could
  // not be exported.
  state_->registered = state_->bus.isConnected() &&
                       state_->bus.registerObject(QLatin1String(kPath), &state_->service,
                                                  QDBusConnection::ExportAllSlots) &&
                       state_->bus.registerService(QLatin1String(kService));
}

StandInNotifications::~StandInNotifications() {
  state_->bus.unregisterService(QLatin1String(kService));
  state_->bus.unregisterObject(QLatin1String(kPath));
  const QString name = state_->bus.name();
  // The connection closes only once no QDBusConnection refers to it, so the member lets go before
  // the disconnect.
  state_->bus = QDBusConnection(QString());
  QDBusConnection::disconnectFromBus(name);
  state_->thread.quit();
  // Destroying a QThread that still runs is fatal, so state_ may go only after this wait.
  state_->thread.wait();
}

bool StandInNotifications::registered() const { return state_->registered; }

std::vector<ReceivedNotification> StandInNotifications::shown() const {
  const std::lock_guard lock(state_->service.mutex);
  return state_->service.shown;
}

std::vector<unsigned> StandInNotifications::closed() const {
  const std::lock_guard lock(state_->service.mutex);
  return state_->service.closed;
}

}  // namespace drawlume::testing

#include "stand_in_notifications.moc"
