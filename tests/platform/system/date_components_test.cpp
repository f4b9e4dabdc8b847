/*
 * Checks both directions between a moment and its year, month, day and hour: reading the
 * components in the zone the time carries, and finding the moment when a given hour starts in a
 * zone. Expected moments are written in UTC, so daylight saving shows: 23:00 in Berlin is 22:00
 * UTC in February but 21:00 in July.
 */
#include <gtest/gtest.h>

#include "platform/system/date_components.h"

namespace drawlume::system {
namespace {

QTimeZone zone(const char* name) { return QTimeZone(QByteArray(name)); }

TEST(DateComponents, AreTakenInTheTimesOwnZone) {
  const QDateTime utc(QDate(2027, 1, 31), QTime(23, 30), QTimeZone::utc());
  EXPECT_EQ(dateComponents(utc), (DateComponents{2027, 1, 31, 23}));
  // 23:30 UTC is 00:30 the next day in Berlin, which moves the month as well, and 18:30 the same
  // day in New York; the minutes are dropped.
  EXPECT_EQ(dateComponents(utc.toTimeZone(zone("Europe/Berlin"))), (DateComponents{2027, 2, 1, 0}));
  EXPECT_EQ(dateComponents(utc.toTimeZone(zone("America/New_York"))),
            (DateComponents{2027, 1, 31, 18}));
}

TEST(DateComponents, StartOfHourInAZone) {
  struct Case {
    DateComponents components;
    const char* zone;
    // Expected moment in UTC; none for a date that does not exist.
    std::optional<QDateTime> utc;
  };
  const Case cases[] = {
      {{2027, 2, 1, 23},
       "Europe/Berlin",
       QDateTime(QDate(2027, 2, 1), QTime(22, 0), QTimeZone::utc())},
      {{2027, 7, 1, 23},
       "Europe/Berlin",
       QDateTime(QDate(2027, 7, 1), QTime(21, 0), QTimeZone::utc())},
      // 02:00 does not exist on 28 March 2027 in Berlin: the first moment after the gap.
      {{2027, 3, 28, 2},
       "Europe/Berlin",
       QDateTime(QDate(2027, 3, 28), QTime(1, 0), QTimeZone::utc())},
      {{2027, 2, 29, 10}, "Europe/Berlin", std::nullopt},
      {{2028, 2, 29, 10},
       "America/New_York",
       QDateTime(QDate(2028, 2, 29), QTime(15, 0), QTimeZone::utc())},
      {{2027, 13, 1, 10}, "Europe/Berlin", std::nullopt},
      {{2027, 1, 1, 24}, "Europe/Berlin", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(componentsText(c.components).toStdString() + " " + c.zone);
    const std::optional<QDateTime> start = startOfHour(c.components, zone(c.zone));
    // A mismatch has to end the test here, because the comparison below dereferences both
    // optionals.
    ASSERT_EQ(start.has_value(), c.utc.has_value());
    if (start) {
      EXPECT_EQ(start->toUTC(), *c.utc);
    }
  }
}

}  // namespace
}  // namespace drawlume::system
