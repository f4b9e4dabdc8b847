/*
 * Checks how launches and returns to the foreground raise the stored session count, and at which
 * counts the rating request is due. Table cases replay a list of steps through Session, which
 * drives the real AdSessionManager, RateUsHelper and life-cycle signal over a settings file in a
 * temporary folder. The settings file is the shared state: the count and the agreement are seeded
 * there before the launch and the count is read back from it afterwards. The rule itself is also
 * tested directly on plain numbers.
 */
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "engagement/ad_session_manager.h"
#include "engagement/rate_us_helper.h"
#include "platform/system/defaults.h"
#include "platform/ui/lifecycle.h"
#include "tests/support/temporary_folder.h"

namespace drawlume {
namespace {

// What happens to a session, in the order the application's life cycle brings it:
//   Launch:     the counter is made (counting the launch), then the rating check;
//   Foreground: the event, the delegate's rating check in it, then the counter's observer counts
//               the return (queued behind the event's direct handlers);
//   Agree:      the user taps "Agree";
//   Withdraw:   the stored agreement turns false (a store edited by hand).
enum class Step { Launch, Foreground, Agree, Withdraw };

// One scripted session; reviews needs one entry for each Launch and Foreground in steps, and none
// for Agree or Withdraw.
struct Case {
  const char* name;
  long long storedCount;
  bool agreedAtStart;
  std::vector<Step> steps;
  // The rating check's answer at each Launch and Foreground, in order.
  std::vector<bool> reviews;
  long long finalCount;
};

// Plays the application for one case. Launch has to come first, because the rating check and
// manager() dereference the counter that it creates.
class Session {
 public:
  explicit Session(const QString& file) : defaults_(file) {}

  void run(Step step, std::vector<bool>& reviews) {
    switch (step) {
      case Step::Launch:
        manager_ = std::make_unique<AdSessionManager>(defaults_);
        reviews.push_back(rating().shouldShowRateUs());
        break;
      case Step::Foreground:
        emit ui::Lifecycle::instance().willEnterForeground();
        // The check runs before the posted events are delivered, so it sees the count from before
        // this return. With 3 stored and the agreement given, the launch makes 4 and asks, the
        // return still sees 4 and asks again, and only then does the count become 5.
        reviews.push_back(rating().shouldShowRateUs());
        QCoreApplication::sendPostedEvents();
        break;
      case Step::Agree:
        defaults_.setBoolean(QLatin1String(system::kConsentStatusAgreeKey), true);
        break;
      case Step::Withdraw:
        defaults_.setBoolean(QLatin1String(system::kConsentStatusAgreeKey), false);
        break;
    }
  }

  AdSessionManager& manager() { return *manager_; }

 private:
  // Builds a helper for each check; it reaches the counter through a function, and so uses
  // whichever one manager_ holds at that time.
  RateUsHelper rating() {
    return RateUsHelper([this]() -> AdSessionManager& { return *manager_; }, defaults_);
  }

  // Declared before manager_, so that it is destroyed after the counter constructed with it.
  system::Defaults defaults_;
  std::unique_ptr<AdSessionManager> manager_;
};

TEST(SessionCounting, CountsAndReviewRequestsFollowTheLifeCycle) {
  using enum Step;
  // In the second case the launch leaves 0 because the agreement is missing. After agreeing, the
  // three returns check 0, 1 and 2, of which only 1 is due, and each then adds one, which ends at
  // 3.
  const Case cases[] = {
      {"before the agreement nothing counts",
       0,
       false,
       {Launch, Foreground, Foreground},
       {false, false, false},
       0},
      {"agreeing mid-session counts from the next return",
       0,
       false,
       {Launch, Agree, Foreground, Foreground, Foreground},
       {false, false, true, false},
       3},
      {"stored 3: the launch sees 4, the return sees 4 again",
       3,
       true,
       {Launch, Foreground},
       {true, true},
       5},
      {"stored 19: the launch makes 20", 19, true, {Launch, Foreground}, {true, true}, 21},
      {"stored 39: the launch makes 40", 39, true, {Launch}, {true}, 40},
      {"stored 59: the launch makes 60", 59, true, {Launch}, {true}, 60},
      {"stored 20 without the agreement", 20, false, {Launch, Foreground}, {false, false}, 20},
      {"agreement withdrawn mid-session",
       0,
       true,
       {Launch, Withdraw, Foreground, Foreground},
       {true, false, false},
       1},
      {"stored 4: 5 and 6 ask for nothing", 4, true, {Launch, Foreground}, {false, false}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TemporaryFolder folder;
    const QString file = QString::fromStdString((folder / "Drawlume.ini").string());
    {
      // The seeding object is gone before the session opens the file. A zero count and a missing
      // agreement are not written, so those cases also cover absent keys.
      system::Defaults seed(file);
      if (c.storedCount != 0)
        seed.setInteger(QLatin1String(system::kSessionCountKey), c.storedCount);
      if (c.agreedAtStart) seed.setBoolean(QLatin1String(system::kConsentStatusAgreeKey), true);
    }
    Session session(file);
    std::vector<bool> reviews;
    for (const Step step : c.steps) session.run(step, reviews);
    EXPECT_EQ(reviews, c.reviews);
    EXPECT_EQ(session.manager().sessionCount(), c.finalCount);
    // Reads through a second Defaults while the session is still alive, so a count held only in
    // memory would fail here.
    EXPECT_EQ(system::Defaults(file).integer(QLatin1String(system::kSessionCountKey)), c.finalCount)
        << "every count is written through at once";
  }
}

TEST(SessionCounting, TheCountSurvivesARestart) {
  const testing::TemporaryFolder folder;
  const QString file = QString::fromStdString((folder / "Drawlume.ini").string());
  system::Defaults(file).setBoolean(QLatin1String(system::kConsentStatusAgreeKey), true);
  for (long long launch = 1; launch <= 3; ++launch) {
    system::Defaults defaults(file);
    // Constructing the manager is what counts a launch; no event is needed.
    const AdSessionManager manager(defaults);
    EXPECT_EQ(manager.sessionCount(), launch);
  }
}

TEST(SessionCounting, TheConsoleShowsEachCountAndEachCheck) {
  const testing::TemporaryFolder folder;
  system::Defaults defaults(QString::fromStdString((folder / "Drawlume.ini").string()));
  defaults.setInteger(QLatin1String(system::kSessionCountKey), 6);
  defaults.setBoolean(QLatin1String(system::kConsentStatusAgreeKey), true);
  ::testing::internal::CaptureStdout();
  AdSessionManager manager(defaults);
  // The launch raises 6 to 7, which is not due, yet the check still prints its line.
  RateUsHelper([&]() -> AdSessionManager& { return manager; }, defaults).shouldShowRateUs();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "sessionCount - 7\nsessionCount for rateus - 7\n");
}

TEST(RatingRule, DueAtOneFourAndEveryPositiveMultipleOfTwenty) {
  // The last value does not fit in 32 bits, so it catches a count narrowed to int on the way.
  const long long due[] = {1, 4, 20, 40, 60, 80, 100, 200, 1000, 20'000'000'000LL};
  for (const long long count : due) {
    EXPECT_TRUE(isRatingDue(count, true)) << count;
    EXPECT_FALSE(isRatingDue(count, false)) << count << " without the agreement";
  }
  // Zero and the negative values matter because -40, -20 and 0 also leave no remainder when
  // divided by 20; the rule has to demand a positive count as well.
  std::vector<long long> never = {-40, -20, -4, -1, 0, 2, 3, 21, 39, 41, 59, 61, 99, 101};
  for (long long count = 5; count <= 19; ++count) never.push_back(count);
  for (long long count = 21; count <= 39; ++count) never.push_back(count);
  for (const long long count : never) EXPECT_FALSE(isRatingDue(count, true)) << count;
}

}  // namespace
}  // namespace drawlume
