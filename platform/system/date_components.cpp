/*
 * Turns a moment into its calendar day and hour, and such a day and hour back into a moment of a
 * given zone. Minutes are lost on the way: 14:59 becomes hour 14, which reads back as 14:00.
 */
#include "platform/system/date_components.h"

#include <QDate>
#include <QTime>

namespace drawlume::system {

DateComponents dateComponents(const QDateTime& time) {
  const QDate date = time.date();
  return {
      .year = date.year(), .month = date.month(), .day = date.day(), .hour = time.time().hour()};
}

std::optional<QDateTime> startOfHour(const DateComponents& components, const QTimeZone& zone) {
  const QDate date(components.year, components.month, components.day);
  // The hour needs its own check, because QDateTime takes an invalid QTime as midnight. Default
  // components give none, since year 0 is no valid QDate.
  if (!date.isValid() || components.hour < 0 || components.hour > 23) return std::nullopt;
  const QDateTime time(date, QTime(components.hour, 0), zone);
  if (time.isValid()) return time;
  // The hour lies in a daylight-saving gap: the first hour after it.
  for (int hour = components.hour + 1; hour < 24; ++hour) {
    const QDateTime later(date, QTime(hour, 0), zone);
    if (later.isValid()) return later;
  }
  return std::nullopt;
}

QString componentsText(const DateComponents& components) {
  return QStringLiteral("year: %1 month: %2 day: %3 hour: %4")
      .arg(components.year)
      .arg(components.month)
      .arg(components.day)
      .arg(components.hour);
}

}  // namespace drawlume::system
