#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace drawlume::system {

// The calendar moment a reminder is due: a day and an hour, without minutes or seconds.
struct DateComponents {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;

  friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

// The components of `time` in its own time zone.
DateComponents dateComponents(const QDateTime& time);

// The start of that hour on that day in `zone`; none for a date that does not exist. An hour that a
// daylight-saving change skips gives the first moment after the gap.
std::optional<QDateTime> startOfHour(const DateComponents& components, const QTimeZone& zone);

// "year: 2027 month: 2 day: 1 hour: 23", for console lines.
QString componentsText(const DateComponents& components);

}  // namespace drawlume::system
