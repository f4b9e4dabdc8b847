/*
 * Schedules eight reminders with the notification centre and clears them again. scheduleReminders
 * reads the clock once, draws a random order of the texts, pairs it with the fixed day offsets and
 * passes each pair to scheduleReminder, which builds the request. Scheduling does not clear an
 * earlier set, so removeAllReminders has to come first where only one set should be pending.
 */
#include "engagement/notification_manager.h"

#include <numeric>
#include <utility>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QUuid>

#include "engagement/notification_constants.h"
#include "engagement/reminder_question.h"
#include "platform/console/console.h"
#include "platform/system/clock.h"
#include "platform/system/notification_center.h"

namespace drawlume {

std::array<int, 8> shuffledReminderOrder(QRandomGenerator& random) {
  std::array<int, 8> order{};
  std::iota(order.begin(), order.end(), 0);
  // bounded(j, 8) gives j to 7, so each swap settles position j for good; with j = 0 and k = 5 the
  // order becomes 5,1,2,3,4,0,6,7. The loop stops at 6 because the last position has only one
  // candidate left.
  for (int j = 0; j < 7; ++j) {
    const int k = static_cast<int>(random.bounded(j, 8));
    std::swap(order[j], order[k]);
  }
  return order;
}

std::optional<system::DateComponents> reminderComponents(const QDateTime& now, int days) {
  const QDateTime target = now.addDays(days);
  if (!target.isValid()) return std::nullopt;
  return system::dateComponents(target);
}

NotificationManager::NotificationManager(system::NotificationCenter& center,
                                         const system::Clock& clock)
    : center_(center), clock_(clock) {}

NotificationManager& NotificationManager::shared() {
  // Built on the first call and never deleted, so the reference stays valid until the process
  // ends. The prompt is set before the manager exists, so a request made through it finds the
  // question in place.
  static auto* manager = [] {
    system::NotificationCenter& center = system::NotificationCenter::current();
    center.setAuthorizationPrompt(askToSendReminders);
    return new NotificationManager(center, system::SystemClock::shared());
  }();
  return *manager;
}

void NotificationManager::scheduleReminders() {
  const QDateTime now = clock_.now();
  const std::array<int, 8> order = shuffledReminderOrder(*QRandomGenerator::system());
  for (std::size_t k = 0; k < order.size(); ++k) {
    // k picks the day and order[k] the text: if order[6] is 2, the third text gets the repeating
    // slot at 15 days.
    const ReminderSlot slot = NotificationConstants::reminderDayOffsets[k];
    const std::optional<system::DateComponents> components = reminderComponents(now, slot.days);
    if (!components) continue;
    const std::string_view text = NotificationConstants::reminderTexts[order[k]];
    // The literals end in a NUL, so the view's data is the whole text.
    scheduleReminder(QCoreApplication::translate("Reminders", text.data()), *components,
                     slot.repeats);
  }
}

void NotificationManager::scheduleReminder(const QString& text,
                                           const system::DateComponents& components, bool repeats) {
  // Each request gets its own new identifier, so the eight never share one.
  const system::NotificationRequest request{
      .identifier = QUuid::createUuid().toString(QUuid::WithoutBraces),
      .title = QString(),
      .body = text,
      .trigger = components,
      .repeats = repeats};
  center_.add(request, [](const std::optional<QString>& error) {
    if (error) {
      consoleLine("Error scheduling notification: " + error->toStdString());
    } else {
      consoleLine("Notification scheduled successfully");
    }
  });
  // Written whatever the outcome; the callback above reports whether the request was accepted.
  consoleLine("notification date - " + system::componentsText(components).toStdString() + " - " +
              text.toStdString());
}

void NotificationManager::removeAllReminders() {
  center_.removeAllDeliveredNotifications();
  center_.removeAllPendingNotificationRequests();
}

void NotificationManager::requestNotificationAuthorization() {
  const unsigned options =
      system::kAuthorizationAlert | system::kAuthorizationSound | system::kAuthorizationBadge;
  center_.requestAuthorization(options, [](bool granted, const std::optional<QString>&) {
    consoleLine(granted ? "Notification Enable Successfully" : "Some Error Occure");
  });
}

}  // namespace drawlume
