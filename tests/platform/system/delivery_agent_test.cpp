#include <QDBusConnection>

#include <gtest/gtest.h>

#include "platform/system/clock.h"
#include "platform/system/delivery_agent.h"
#include "platform/system/desktop_notifier.h"
#include "platform/system/notification_store.h"
#include "tests/support/stand_in_notifications.h"
#include "tests/support/temporary_folder.h"

namespace drawlume::system {
namespace {

class FixedClock final : public Clock {
 public:
  explicit FixedClock(QDateTime time) : time_(std::move(time)) {}
  QDateTime now() const override { return time_; }
  void set(QDateTime time) { time_ = std::move(time); }

 private:
  QDateTime time_;
};

// Triggers hold bare calendar fields without a zone, so the returned moments equal those of
// berlin() only if the trigger's hour is read as Berlin time.
const QTimeZone kBerlin(QByteArray("Europe/Berlin"));

QDateTime berlin(int month, int day, int hour, int minute = 0) {
  return QDateTime(QDate(2027, month, day), QTime(hour, minute), kBerlin);
}

NotificationRequest request(const QString& body, int month, int day, int hour) {
  // The body doubles as the identifier, so requests in one test need different bodies to stay
  // distinct.
  return {.identifier = body,
          .title = QString(),
          .body = body,
          .trigger = {2027, month, day, hour},
          .repeats = false};
}

class DeliveryAgentTest : public ::testing::Test {
 protected:
  // Replaces the whole pending list, keeping the given order. A failed write ends only this
  // helper; the test carries on with the failure recorded.
  void pend(std::vector<NotificationRequest> requests) {
    ASSERT_TRUE(store.update([&](NotificationLists& lists) { lists.pending = requests; }));
  }

  // Declared before the store because the store's path is built from it: members are initialised
  // in this order and destroyed in reverse.
  testing::TemporaryFolder folder;
  NotificationStore store{QString::fromStdString((folder / "notifications.json").string())};
  DesktopNotifier notifier{QDBusConnection::sessionBus()};
};

// Fifteen days of a set in a few calls: each request is shown at its hour, in the order of the
// dates, and the agent is told when to look next.
TEST_F(DeliveryAgentTest, DeliversEachRequestAtItsHourAndSaysWhenTheNextIsDue) {
  testing::StandInNotifications service;
  ASSERT_TRUE(service.registered());
  pend({request("third", 2, 13, 23), request("first", 2, 1, 23), request("second", 2, 2, 23)});
  FixedClock clock(berlin(1, 31, 23, 30));

  EXPECT_EQ(deliverDueRequests(store, notifier, clock), berlin(2, 1, 23));
  EXPECT_TRUE(service.shown().empty());

  clock.set(berlin(2, 1, 22, 59));
  EXPECT_EQ(deliverDueRequests(store, notifier, clock), berlin(2, 1, 23));
  EXPECT_TRUE(service.shown().empty()) << "not a minute early";

  // The hour itself counts as due: at 23:00 sharp the first request goes out and the answer moves
  // on to 2 February.
  clock.set(berlin(2, 1, 23));
  EXPECT_EQ(deliverDueRequests(store, notifier, clock), berlin(2, 2, 23));
  // Both 2 and 13 February have passed by now, so one call catches up on two missed requests and
  // has no next time to return.
  clock.set(berlin(2, 20, 8));
  EXPECT_EQ(deliverDueRequests(store, notifier, clock), std::nullopt) << "nothing left";

  const auto shown = service.shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].body, QStringLiteral("first"));
  EXPECT_EQ(shown[1].body, QStringLiteral("third"));
  EXPECT_EQ(shown[2].body, QStringLiteral("second"));
  EXPECT_EQ(shown[0].appName, QStringLiteral("Drawlume"));
  EXPECT_EQ(shown[0].summary, QStringLiteral("Drawlume")) << "a request without a title";
  EXPECT_EQ(shown[0].hints.value(QStringLiteral("desktop-entry")).toString(),
            QStringLiteral("io.github.drawlume.Drawlume"));

  const NotificationLists lists = store.read();
  EXPECT_TRUE(lists.pending.empty());
  ASSERT_EQ(lists.delivered.size(), 3u);
  EXPECT_EQ(lists.delivered[0].request.body, QStringLiteral("first"));
  // The id given by the desktop is kept with the delivered request, since closing the notification
  // later needs it.
  EXPECT_EQ(lists.delivered[0].desktopId, shown[0].id);
}

TEST_F(DeliveryAgentTest, WithoutAServiceADueRequestWaitsAndIsTriedAgain) {
  pend({request("due", 2, 1, 23), request("later", 2, 5, 9)});
  const FixedClock clock(berlin(2, 1, 23, 10));
  // The request is ten minutes overdue but cannot be shown, so the next look is one minute after
  // now, 23:11, and not the later request's 5 February.
  EXPECT_EQ(deliverDueRequests(store, notifier, clock), berlin(2, 1, 23, 11));
  EXPECT_EQ(store.read().pending.size(), 2u);
  EXPECT_TRUE(store.read().delivered.empty());

  testing::StandInNotifications service;
  ASSERT_TRUE(service.registered());
  // The clock has not moved: only the service is new, and that is enough for the overdue request
  // to go out.
  EXPECT_EQ(deliverDueRequests(store, notifier, clock), berlin(2, 5, 9));
  ASSERT_EQ(service.shown().size(), 1u);
  EXPECT_EQ(service.shown()[0].body, QStringLiteral("due"));
}

TEST_F(DeliveryAgentTest, ARequestForADayThatDoesNotExistIsDropped) {
  pend({request("never", 2, 30, 9), request("later", 3, 1, 9)});
  const FixedClock clock(berlin(2, 1, 12));
  // February 2027 ends on the 28th, so the trigger for the 30th never becomes a valid date and
  // must not decide the next look.
  EXPECT_EQ(deliverDueRequests(store, notifier, clock), berlin(3, 1, 9));
  ASSERT_EQ(store.read().pending.size(), 1u);
  EXPECT_EQ(store.read().pending[0].body, QStringLiteral("later"));
}

}  // namespace
}  // namespace drawlume::system
