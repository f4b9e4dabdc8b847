#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QString>

#include "platform/system/date_components.h"

class QRandomGenerator;

namespace drawlume {

namespace system {
class Clock;
class NotificationCenter;
}  // namespace system

// A uniformly random order of the eight reminder texts (Fisher–Yates from the front).
std::array<int, 8> shuffledReminderOrder(QRandomGenerator& random);

// The day and hour `days` calendar days after `now`, in `now`'s time zone, keeping its wall-clock
// hour across daylight-saving changes; none when that day cannot be computed.
std::optional<system::DateComponents> reminderComponents(const QDateTime& now, int days);

// The reminders that bring the user back: eight scheduled whenever the application resigns active,
// all removed whenever it becomes active.
class NotificationManager {
 public:
  NotificationManager(system::NotificationCenter& center, const system::Clock& clock);

  // The process's instance, on the user's notification centre and the system clock; the centre
  // asks the user with the reminder question.
  static NotificationManager& shared();

  // Eight reminders, one per text in a fresh random order, 1 to 15 days ahead.
  void scheduleReminders();
  void scheduleReminder(const QString& text, const system::DateComponents& components,
                        bool repeats);
  // Every delivered and every pending reminder.
  void removeAllReminders();
  // Asks for alert, sound and badge (the user is asked once); writes whether it was granted.
  void requestNotificationAuthorization();

 private:
  system::NotificationCenter& center_;
  const system::Clock& clock_;
};

}  // namespace drawlume
