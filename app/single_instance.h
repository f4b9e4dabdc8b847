#pragma once

#include <memory>

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

namespace drawlume {

// What this process is among the user's Drawlume processes.
enum class InstanceRole {
  // Runs, and looks after the reminders.
  First,
  // The running Drawlume took its photos (and was raised): this process leaves.
  HandedOver,
  // Runs beside another one that holds the reminders (no session bus to hand over on): it never
  // schedules or removes them.
  Beside,
};

// One Drawlume per user session. The first process owns the application id on the session bus and
// offers org.freedesktop.Application there (what a desktop uses for a DBusActivatable entry); a
// later start calls Open (or Activate, without photos) on it and leaves. The reminders belong to
// the process that holds a per-user lock file, which is all there is without a session bus.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  SingleInstance(QDBusConnection bus, QString lockFile);
  ~SingleInstance() override;

  // In the user's runtime folder.
  static QString standardLockFile();

  // Decides the role, handing `photos` over when another process runs. Once.
  InstanceRole claim(const QStringList& photos);

 signals:
  // Another start asked for the window (Activate), or for these photos to be opened (Open).
  void activateRequested();
  void openRequested(const QStringList& paths);

 private:
  bool handOver(const QStringList& photos);

  QDBusConnection bus_;
  QLockFile lock_;
  std::unique_ptr<QObject> service_;
};

inline constexpr const char* kApplicationId = "io.github.drawlume.Drawlume";
inline constexpr const char* kApplicationObjectPath = "/io/github/drawlume/Drawlume";

}  // namespace drawlume
