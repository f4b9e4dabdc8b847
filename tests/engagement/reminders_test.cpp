/*
 * Checks that scheduling turns a fixed time into eight reminder requests with the right days,
 * hour, texts and repeat flag, and that the user's permission decides whether they are kept. The
 * fixture owns a notification centre whose files live in a temporary folder; a test hands it and a
 * FixedClock to a NotificationManager, then reads the pending requests back from the centre.
 * Requests stay there until they are removed, so tests that compare several schedules clear the
 * centre between rounds. The shuffle and the constant tables are tested without the fixture.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "engagement/notification_constants.h"
#include "engagement/notification_manager.h"
#include "platform/system/clock.h"
#include "platform/system/notification_center.h"
#include "tests/support/stand_in_notifications.h"
#include "tests/support/temporary_folder.h"

namespace drawlume {
namespace {

// A clock that stands still, so the expected days and hours do not depend on when the tests run.
class FixedClock final : public system::Clock {
 public:
  explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
  QDateTime now() const override { return time_; }

 private:
  QDateTime time_;
};

QDateTime at(const char* zone, int year, int month, int day, int hour, int minute) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(QByteArray(zone)));
}

// A notification centre of the test's own, which starts no agent; the user allowed reminders.
class RemindersTest : public ::testing::Test {
 protected:
  RemindersTest() { center.setAuthorized(true); }

  // Returns whatever is pending after the run, not just what this run added: without clearing the
  // centre first, a second call would return the earlier requests as well. The clock is a local
  // that outlives the temporary manager using it.
  std::vector<system::NotificationRequest> scheduleAt(const QDateTime& now) {
    const FixedClock clock(now);
    NotificationManager(center, clock).scheduleReminders();
    return center.pendingNotificationRequests();
  }

  // Must stay declared before center, whose initialiser builds its file paths from it; the reverse
  // order of destruction also keeps the folder until the centre is gone.
  testing::TemporaryFolder folder;
  system::NotificationCenter center{
      {.storeFile = QString::fromStdString((folder / "notifications.json").string()),
       .autostartFile = QString::fromStdString((folder / "autostart.desktop").string()),
       .agentCommand = {}}};
};

// Each of the eight requests falls on its day at the hour of now, in now's time zone, across month
// and year ends and daylight-saving changes.
TEST_F(RemindersTest, EachReminderKeepsTheWallClockHourOnItsDay) {
  struct Case {
    const char* name;
    QDateTime now;
    // The days of the eight requests in scheduling order, as (month, day); year from `years`.
    std::vector<std::pair<int, int>> days;
    // Runs parallel to days: entry k of both describes request k.
    std::vector<int> years;
  };
  // The days follow from the offsets 1, 2, 3, 5, 8, 12, 15 and 13. From 31 January that gives 1,
  // 2, 3, 5, 8, 12, 15 and 13 February; the 15-day request comes before the 13-day one, so the
  // last two dates are not ascending.
  const Case cases[] = {
      {"31 January, 23:30",
       at("Europe/Berlin", 2027, 1, 31, 23, 30),
       {{2, 1}, {2, 2}, {2, 3}, {2, 5}, {2, 8}, {2, 12}, {2, 15}, {2, 13}},
       {2027, 2027, 2027, 2027, 2027, 2027, 2027, 2027}},
      {"New Year's Eve",
       at("America/New_York", 2027, 12, 31, 23, 30),
       {{1, 1}, {1, 2}, {1, 3}, {1, 5}, {1, 8}, {1, 12}, {1, 15}, {1, 13}},
       {2028, 2028, 2028, 2028, 2028, 2028, 2028, 2028}},
      {"New York, clocks go forward on 14 March",
       at("America/New_York", 2027, 3, 13, 23, 30),
       {{3, 14}, {3, 15}, {3, 16}, {3, 18}, {3, 21}, {3, 25}, {3, 28}, {3, 26}},
       {2027, 2027, 2027, 2027, 2027, 2027, 2027, 2027}},
      {"Berlin, clocks go back on 31 October",
       at("Europe/Berlin", 2027, 10, 30, 23, 30),
       {{10, 31}, {11, 1}, {11, 2}, {11, 4}, {11, 7}, {11, 11}, {11, 14}, {11, 12}},
       {2027, 2027, 2027, 2027, 2027, 2027, 2027, 2027}},
      {"Berlin, leap day ahead",
       at("Europe/Berlin", 2028, 2, 28, 7, 5),
       {{2, 29}, {3, 1}, {3, 2}, {3, 4}, {3, 7}, {3, 11}, {3, 14}, {3, 12}},
       {2028, 2028, 2028, 2028, 2028, 2028, 2028, 2028}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto requests = scheduleAt(c.now);
    // Stops here on a wrong count, because the loop below indexes eight requests.
    ASSERT_EQ(requests.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
      SCOPED_TRACE(k);
      // The trigger holds the hour but no minutes: a reminder scheduled at 23:30 is expected at
      // hour 23.
      const system::DateComponents expected{c.years[k], c.days[k].first, c.days[k].second,
                                            c.now.time().hour()};
      EXPECT_EQ(requests[k].trigger, expected);
      EXPECT_EQ(requests[k].repeats, k == 6) << "only the seventh (15 days) repeats";
      EXPECT_EQ(requests[k].title, QString());
    }
    center.removeAllPendingNotificationRequests();
  }
}

// A day across a daylight-saving change is not 24 hours: the reminder is due at the same
// wall-clock hour, 23 or 25 hours on.
TEST_F(RemindersTest, ADayAcrossADaylightSavingChangeIsACalendarDay) {
  struct Case {
    const char* zone;
    QDateTime now;
    // Real hours between now and the first reminder, which is one calendar day on.
    qint64 hoursToFirst;
  };
  // Each now is 23:00 on the evening before a change. In New York the clocks skip an hour on 14
  // March 2027, so 23:00 to 23:00 lasts 23 hours; on 7 November an hour is repeated and it lasts
  // 25. Now is on the full hour because the trigger has no minutes, which would otherwise shift
  // the difference.
  const Case cases[] = {
      {"America/New_York", at("America/New_York", 2027, 3, 13, 23, 0), 23},
      {"America/New_York", at("America/New_York", 2027, 11, 6, 23, 0), 25},
      {"Europe/Berlin", at("Europe/Berlin", 2027, 3, 27, 23, 0), 23},
      {"Europe/Berlin", at("Europe/Berlin", 2027, 10, 30, 23, 0), 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString() + " " + c.zone);
    const auto requests = scheduleAt(c.now);
    ASSERT_FALSE(requests.empty());
    // The trigger is a plain wall-clock date and hour, so it needs the zone to become an instant.
    const auto first = system::startOfHour(requests[0].trigger, QTimeZone(QByteArray(c.zone)));
    ASSERT_TRUE(first);
    // secsTo compares instants, not clock readings, so the missing or repeated hour shows: 23
    // hours are 82800 seconds, 25 hours are 90000. The next check then confirms that the local
    // clock still reads 23:00.
    EXPECT_EQ(c.now.secsTo(*first), c.hoursToFirst * 3600);
    EXPECT_EQ(first->toTimeZone(QTimeZone(QByteArray(c.zone))).time(), QTime(23, 0));
    center.removeAllPendingNotificationRequests();
  }
}

// Sorting the bodies and comparing them with the sorted constant texts proves that no text is
// missing or used twice, whatever the order. The unsorted bodies go into a set, which grows beyond
// one entry as soon as a single run differs from the others.
TEST_F(RemindersTest, EveryRunUsesEachTextOnceInAFreshOrder) {
  std::set<std::vector<QString>> orders;
  for (int run = 0; run < 6; ++run) {
    const auto requests = scheduleAt(at("Europe/Berlin", 2027, 5, 10, 14, 37));
    ASSERT_EQ(requests.size(), 8u);
    std::vector<QString> bodies;
    std::set<QString> identifiers;
    for (const auto& request : requests) {
      bodies.push_back(request.body);
      identifiers.insert(request.identifier);
    }
    EXPECT_EQ(identifiers.size(), 8u) << "a new identifier for every request";
    // Sorts a copy, since the original order is still needed for the set of orders.
    std::vector<QString> sorted = bodies;
    std::sort(sorted.begin(), sorted.end());
    std::vector<QString> texts;
    for (const std::string_view text : NotificationConstants::reminderTexts) {
      texts.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(sorted, texts);
    orders.insert(bodies);
    center.removeAllPendingNotificationRequests();
  }
  EXPECT_GT(orders.size(), 1u) << "six runs in one order (chance 1 in 10^22)";
}

// The shuffle gives every text every place equally often (Fisher-Yates, not a biased variant).
TEST(ReminderOrder, IsUniform) {
  // The fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
  // chance from one run to the next.
  QRandomGenerator random(20271);
  constexpr int kRuns = 80000;
  int counts[8][8] = {};
  for (int run = 0; run < kRuns; ++run) {
    const std::array<int, 8> order = shuffledReminderOrder(random);
    std::array<int, 8> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // A result that is not a permutation of 0 to 7 ends the test before its values are used as
    // indexes into counts.
    ASSERT_EQ(sorted, (std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Rows are places and columns are texts.
    for (int place = 0; place < 8; ++place) ++counts[place][order[place]];
  }
  // Expected 10000 each; six standard deviations (about 560) bound a fair shuffle.
  for (int place = 0; place < 8; ++place) {
    for (int text = 0; text < 8; ++text) {
      // A count has the standard deviation sqrt(80000 * 1/8 * 7/8), about 93.5, and six of these
      // make about 561.
      EXPECT_NEAR(counts[place][text], kRuns / 8, 560) << place << " " << text;
    }
  }
}

TEST(ReminderTexts, AreTheEightTextsWithTheirEmoji) {
  const auto& texts = NotificationConstants::reminderTexts;
  EXPECT_EQ(texts[0].substr(0, 7), "\xF0\x9F\x96\x8C\xEF\xB8\x8F") << "paintbrush, emoji style";
  EXPECT_EQ(texts[4].substr(0, 7), "\xF0\x9F\x96\xBC\xEF\xB8\x8F") << "framed picture, emoji style";
  EXPECT_EQ(texts[6],
            "\xF0\x9F\xA4\xB3 Snap a selfie and transform it into a unique sketch in seconds! "
            "Drawlume is just a tap away. Open the app and give it a try.");
  for (const std::string_view text : texts) {
    EXPECT_NE(text.find("Drawlume"), std::string_view::npos) << text;
    // The cast matters where char is signed: the byte 0xF0 would otherwise be negative and never
    // equal 0xF0u.
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xF0u) << "starts with an emoji: " << text;
  }
  const ReminderSlot expected[] = {{1, false}, {2, false},  {3, false}, {5, false},
                                   {8, false}, {12, false}, {15, true}, {13, false}};
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(NotificationConstants::reminderDayOffsets[k].days, expected[k].days) << k;
    EXPECT_EQ(NotificationConstants::reminderDayOffsets[k].repeats, expected[k].repeats) << k;
  }
}

// Resigning schedules a set, becoming active removes everything, delivered ones included.
TEST_F(RemindersTest, ResignAndBecomeActiveCycles) {
  const FixedClock clock(at("Europe/Berlin", 2027, 5, 10, 14, 37));
  NotificationManager manager(center, clock);
  for (int cycle = 0; cycle < 2; ++cycle) {
    manager.scheduleReminders();
    EXPECT_EQ(center.pendingNotificationRequests().size(), 8u);
    // Plays a delivery by writing a copy of the first pending request into the store's delivered
    // list, so that the removal below has something to clear in both lists. It needs at least one
    // pending request.
    system::NotificationStore(center.setup().storeFile).update([](system::NotificationLists& l) {
      l.delivered.push_back({l.pending.front(), 0});
    });
    manager.removeAllReminders();
    EXPECT_TRUE(center.pendingNotificationRequests().empty());
    EXPECT_TRUE(center.deliveredNotifications().empty());
  }
  // A last round shows that scheduling still works after a removal.
  manager.scheduleReminders();
  EXPECT_EQ(center.pendingNotificationRequests().size(), 8u);
}

TEST_F(RemindersTest, TheConsoleShowsEachRequestAndTheCentresAnswer) {
  ::testing::internal::CaptureStdout();
  const FixedClock clock(at("Europe/Berlin", 2027, 1, 31, 23, 30));
  NotificationManager(center, clock)
      .scheduleReminder(QStringLiteral("body"), {2027, 2, 1, 23}, false);
  // Waits for the request to be stored first; the short wait after it leaves time for the success
  // line to be printed before the capture ends.
  ASSERT_TRUE(QTest::qWaitFor([&] { return center.pendingNotificationRequests().size() == 1; }));
  QTest::qWait(50);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "notification date - year: 2027 month: 2 day: 1 hour: 23 - body\n"
            "Notification scheduled successfully\n");
}

// Authorisation depends on a notification service answering; scheduling does not.
TEST_F(RemindersTest, AuthorisationFollowsTheNotificationServiceAndSchedulingWorksWithout) {
  const FixedClock clock(at("Europe/Berlin", 2027, 5, 10, 14, 37));
  NotificationManager manager(center, clock);
  // Requests authorisation and returns the first text printed afterwards. Output of earlier
  // requests is drained before the capture starts, so it cannot be mistaken for this answer.
  const auto authorise = [&] {
    QTest::qWait(20);  // the answers to earlier requests
    ::testing::internal::CaptureStdout();
    manager.requestNotificationAuthorization();
    std::string printed;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      // Reading the captured output also ends the capture, so an empty result has to start a new
      // one before the next poll.
      printed = ::testing::internal::GetCapturedStdout();
      if (!printed.empty()) return true;
      ::testing::internal::CaptureStdout();
      return false;
    }));
    return printed;
  };
  EXPECT_EQ(authorise(), "Some Error Occure\n");
  manager.scheduleReminders();
  EXPECT_EQ(center.pendingNotificationRequests().size(), 8u);

  // Created only after the first request, which therefore runs without this service; the same
  // manager then gets the other answer.
  testing::StandInNotifications service;
  ASSERT_TRUE(service.registered());
  EXPECT_EQ(authorise(), "Notification Enable Successfully\n");
}

// The user's answer decides: refused, scheduling still runs and says so on the console, but
// nothing is kept, no agent is started and no autostart entry written.
TEST_F(RemindersTest, OnlyAllowedRemindersAreKeptAndDelivered) {
  // With sh -c, the argument after the script becomes $0, so running the agent command creates
  // this file and its existence shows that the agent was started.
  const QString agentStarted = QString::fromStdString((folder / "agent-started").string());
  center.setAgentCommand(
      {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("touch \"$0\""), agentStarted});
  struct Case {
    bool allowed;
    std::size_t pending;
  };
  // The refused case has to come first: the marker and autostart files made by the allowed case
  // would still exist and break the checks for their absence.
  for (const Case c : {Case{false, 0}, Case{true, 8}}) {
    center.setAuthorized(c.allowed);
    const FixedClock clock(at("Europe/Berlin", 2027, 5, 10, 14, 37));
    ::testing::internal::CaptureStdout();
    NotificationManager(center, clock).scheduleReminders();
    QTest::qWait(50);  // the centre's answers
    const std::string printed = ::testing::internal::GetCapturedStdout();
    int dated = 0;
    int accepted = 0;
    // Counts occurrences by searching on from one character past the last match.
    for (std::size_t at = printed.find("notification date - "); at != std::string::npos;
         at = printed.find("notification date - ", at + 1)) {
      ++dated;
    }
    for (std::size_t at = printed.find("Notification scheduled successfully");
         at != std::string::npos; at = printed.find("Notification scheduled successfully", at + 1)) {
      ++accepted;
    }
    EXPECT_EQ(dated, 8) << c.allowed;
    EXPECT_EQ(accepted, 8) << c.allowed;
    EXPECT_EQ(center.pendingNotificationRequests().size(), c.pending) << c.allowed;
    if (c.allowed) {
      // The agent runs as a process of its own, so its file may appear a moment after scheduling
      // returns.
      EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(agentStarted); }));
      EXPECT_TRUE(QFile::exists(center.setup().autostartFile));
    } else {
      EXPECT_FALSE(QFile::exists(agentStarted));
      EXPECT_FALSE(QFile::exists(center.setup().autostartFile));
    }
  }
  // Refusing later removes what is pending, the autostart entry with it.
  center.setAuthorized(false);
  EXPECT_TRUE(center.pendingNotificationRequests().empty());
  EXPECT_FALSE(QFile::exists(center.setup().autostartFile));
}

}  // namespace
}  // namespace drawlume
