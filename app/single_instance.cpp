#include "app/single_instance.h"

#include <utility>

#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

namespace drawlume {

namespace {

constexpr int kHandOverTimeoutMs = 10000;

// org.freedesktop.Application on the first process's object: its calls become the instance's
// signals.
class ApplicationInterface final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  explicit ApplicationInterface(SingleInstance* instance) : instance_(instance) {}

 public slots:
  void Activate(const QVariantMap&) { emit instance_->activateRequested(); }

  void Open(const QStringList& uris, const QVariantMap&) {
    QStringList paths;
    for (const QString& uri : uris) {
      const QUrl url(uri);
      if (url.isLocalFile()) paths << url.toLocalFile();
    }
    if (paths.isEmpty()) {
      emit instance_->activateRequested();
    } else {
      emit instance_->openRequested(paths);
    }
  }

  // Drawlume has no application actions: asking for one brings the window forward.
  void ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {
    emit instance_->activateRequested();
  }

 private:
  SingleInstance* instance_;
};

}  // namespace

SingleInstance::SingleInstance(QDBusConnection bus, QString lockFile)
    : bus_(std::move(bus)), lock_(std::move(lockFile)) {
  // Only a process that is gone leaves the lock free: however old, a live one's lock holds.
  lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
  if (service_) {
    bus_.unregisterObject(QLatin1String(kApplicationObjectPath));
    bus_.unregisterService(QLatin1String(kApplicationId));
  }
}

QString SingleInstance::standardLockFile() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' +
         QLatin1String(kApplicationId) + QStringLiteral(".lock");
}

InstanceRole SingleInstance::claim(const QStringList& photos) {
  if (bus_.isConnected()) {
    // The object first: a desktop that started this process for the name sends Open as soon as
    // the name is taken.
    service_ = std::make_unique<ApplicationInterface>(this);
    bus_.registerObject(QLatin1String(kApplicationObjectPath), service_.get(),
                        QDBusConnection::ExportAllSlots);
    if (!bus_.registerService(QLatin1String(kApplicationId))) {
      bus_.unregisterObject(QLatin1String(kApplicationObjectPath));
      service_.reset();
      if (handOver(photos)) return InstanceRole::HandedOver;
    }
  }
  QDir().mkpath(QFileInfo(lock_.fileName()).absolutePath());
  return lock_.tryLock(0) ? InstanceRole::First : InstanceRole::Beside;
}

// The photos as addresses, absolute: the running process has a working folder of its own.
bool SingleInstance::handOver(const QStringList& photos) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QLatin1String(kApplicationId), QLatin1String(kApplicationObjectPath),
      QStringLiteral("org.freedesktop.Application"),
      photos.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
  if (!photos.isEmpty()) {
    QStringList uris;
    for (const QString& photo : photos) {
      uris << QUrl::fromLocalFile(QFileInfo(photo).absoluteFilePath()).toString(QUrl::FullyEncoded);
    }
    call << uris;
  }
  call << QVariantMap();
  call.setAutoStartService(false);
  return bus_.call(call, QDBus::Block, kHandOverTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace drawlume

#include "single_instance.moc"
