// The launch sequence and the life cycle. The session counter, the rating rule and the consent
// helper are single instances for the life of a process, as in the application, so every case runs
// in a process of its own (ctest runs each test separately).
#include <csignal>
#include <memory>
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QSysInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/main_options_view_controller.h"
#include "app/single_instance.h"
#include "engagement/settings_vc.h"
#include "platform/system/consent_service.h"
#include "platform/system/defaults.h"
#include "platform/system/notification_center.h"
#include "platform/ui/lifecycle.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/widget_helpers.h"

namespace drawlume {
namespace {

// The untranslated title, by which the agreement box is found; in German the same box has another
// title.
const QString kAgreementTitle = QStringLiteral("Read Once");

// The consent service, recording what the application asks of it.
class RecordingConsentService final : public system::ConsentService {
 public:
  void requestConsentInfoUpdate(const system::ConsentRequestParameters& parameters,
                                system::ConsentCompletion completion) override {
    // Stores whether debug settings were passed, one entry per update in the order of the calls,
    // so the first entry belongs to the first launch step.
    updatesInDebugMode.push_back(parameters.debugSettings.has_value());
    // Answers before returning and without an error, so the application's consent steps go on with
    // no network and no waiting.
    completion(std::nullopt);
  }
  void loadAndPresentIfRequired(QWidget* screen, system::ConsentCompletion completion) override {
    // Kept only to compare addresses; the screen may be gone later, so the pointer must not be
    // dereferenced.
    formScreens.push_back(screen);
    completion(std::nullopt);
  }
  void presentPrivacyOptionsForm(QWidget*, system::ConsentCompletion completion) override {
    completion(std::nullopt);
  }
  system::PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override {
    return system::PrivacyOptionsRequirementStatus::NotRequired;
  }

  std::vector<bool> updatesInDebugMode;
  std::vector<QWidget*> formScreens;
};

class LaunchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerScreens(); }
  void SetUp() override {
    // Put in place before any launch, since the first launch step already asks for an update.
    system::ConsentService::setShared(&consent_);
    // Reminders are scheduled only with permission, which is granted here without asking anybody.
    system::NotificationCenter::current().setAuthorized(true);
  }
  void TearDown() override {
    // The windows go first, while the consent service they may still call is in place; then the
    // shared pointer is cleared, before the member it points to is destroyed.
    testing::closeAllWindows();
    system::ConsentService::setShared(nullptr);
  }

  // Writes the settings an earlier run would have left, so it has to be called before the launch
  // steps read them.
  static void store(bool agreed, long long sessions) {
    system::Defaults& defaults = system::Defaults::standard();
    defaults.setBoolean(QLatin1String(system::kConsentStatusAgreeKey), agreed);
    defaults.setInteger(QLatin1String(system::kSessionCountKey), sessions);
    defaults.synchronize();
  }
  static long long sessions() {
    return system::Defaults::standard().integer(QLatin1String(system::kSessionCountKey));
  }
  // How many review requests the console shows.
  static int reviewRequests(const std::string& console) {
    int count = 0;
    // Each search starts one character after the last hit, so the loop moves on and ends when npos
    // comes back. A console with two requests gives 2, an empty one 0.
    for (std::size_t at = console.find("requestReview"); at != std::string::npos;
         at = console.find("requestReview", at + 1)) {
      ++count;
    }
    return count;
  }

  // Valid only after the second launch step; before it the delegate has no window.
  MainOptionsViewController& home() { return *delegate_.window()->rootViewController(); }

  // Declared before the delegate, so destroyed after it: the delegate never outlives the service
  // it talks to.
  RecordingConsentService consent_;
  AppDelegate delegate_;
};

struct LaunchCase {
  const char* name;
  bool agreed;
  long long sessionsBefore;
  long long sessionsAfter;
  int reviewRequests;
  bool agreementAlert;
};

// GoogleTest finds this by argument type and prints the case's name where it would otherwise print
// raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class Launching : public LaunchTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Launching, RunsBothStepsInOrderCountsTheSessionAndAsksForAReviewWhenDue) {
  const LaunchCase& c = GetParam();
  store(c.agreed, c.sessionsBefore);
  ::testing::internal::CaptureStdout();
  // The debug flag is set from the start and cleared during the second step, so only what runs in
  // between sees it.
  EXPECT_TRUE(delegate_.isDebugMode);
  EXPECT_TRUE(delegate_.willFinishLaunching());
  // The first step makes no window; code that needs one has to wait for the second.
  EXPECT_EQ(delegate_.window(), nullptr);
  EXPECT_TRUE(delegate_.didFinishLaunching({}));
  EXPECT_FALSE(delegate_.isDebugMode);
  ASSERT_NE(delegate_.window(), nullptr);
  EXPECT_TRUE(delegate_.window()->isVisible());
  EXPECT_EQ(delegate_.window()->screens()->topScreen(), &home());
  EXPECT_EQ(sessions(), c.sessionsAfter);
  // Neither the alert nor the consent form comes at once: both wait 0.5 s after load.
  EXPECT_TRUE(testing::shownMessageBoxes(kAgreementTitle).isEmpty());
  // Long enough for what waits 0.5 s to have come, with some reserve for a slow machine.
  QTest::qWait(900);
  EXPECT_EQ(testing::shownMessageBoxes(kAgreementTitle).size(), c.agreementAlert ? 1 : 0);
  // Reading the captured output also ends the capture, so the count covers everything since the
  // launch began.
  EXPECT_EQ(reviewRequests(::testing::internal::GetCapturedStdout()), c.reviewRequests);

  // Only the update of launch step 1 is made while the debug flag is set.
  ASSERT_GE(consent_.updatesInDebugMode.size(), 2u);
  // The loop below starts at 1 because this first update is the only one with debug settings.
  EXPECT_TRUE(consent_.updatesInDebugMode.front());
  for (std::size_t i = 1; i < consent_.updatesInDebugMode.size(); ++i) {
    EXPECT_FALSE(consent_.updatesInDebugMode[i]) << "update " << i;
  }
  // The home screen's appearance runs the consent step over it (and after an agreement, the check
  // runs it once more).
  ASSERT_FALSE(consent_.formScreens.empty());
  EXPECT_EQ(consent_.formScreens.front(), &home());
  // With the agreement given, the step runs once for the appearance and once from the check, which
  // makes 2. Without it the check stops at the alert and only the appearance counts.
  EXPECT_EQ(consent_.formScreens.size(), c.agreed ? 2u : 1u);
}

// The values are name, agreed, sessions before and after, review requests, and alert. The count
// goes up only with the agreement: 3 becomes 4 when agreed and stays 3 when not. Of the two agreed
// launches, the one from 3 to 4 asks for a review and the one from 7 to 8 does not. The names
// become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Launching,
    ::testing::Values(LaunchCase{"FirstLaunchEver", false, 0, 0, 0, true},
                      LaunchCase{"AgreedWithThreeSessions", true, 3, 4, 1, false},
                      LaunchCase{"AgreedWithSevenSessions", true, 7, 8, 0, false},
                      LaunchCase{"NotAgreedWithThreeSessions", false, 3, 3, 0, true}),
    [](const ::testing::TestParamInfo<LaunchCase>& test) { return test.param.name; });

TEST_F(LaunchTest, AReturnToTheForegroundChecksTheRatingBeforeCountingAndAsksAgainForAgreement) {
  store(true, 19);
  delegate_.willFinishLaunching();
  ::testing::internal::CaptureStdout();
  delegate_.didFinishLaunching({});
  // The launch itself counts a session, from 19 to 20.
  EXPECT_EQ(sessions(), 20);
  // A return to the foreground is played by these two signals in the order the system gives them.
  emit ui::Lifecycle::instance().didEnterBackground();
  emit ui::Lifecycle::instance().willEnterForeground();
  // The rating check saw 20 (a review is due) before the counter made it 21.
  QTRY_COMPARE(sessions(), 21);
  // One request from the launch and one from the return. Had the return counted first, its check
  // would have seen 21.
  EXPECT_EQ(reviewRequests(::testing::internal::GetCapturedStdout()), 2);

  // The agreement is gone (the user cleared it): the next return asks for it again.
  system::Defaults::standard().setBoolean(QLatin1String(system::kConsentStatusAgreeKey), false);
  emit ui::Lifecycle::instance().didEnterBackground();
  emit ui::Lifecycle::instance().willEnterForeground();
  EXPECT_NE(testing::waitForMessageBox(kAgreementTitle), nullptr);
  // Without the agreement the return is not counted, so the number stays where it was.
  EXPECT_EQ(sessions(), 21);
}

TEST_F(LaunchTest, BecomingActiveRemovesEveryReminderAndResigningSchedulesEight) {
  delegate_.willFinishLaunching();
  delegate_.didFinishLaunching({});
  system::NotificationCenter& center = system::NotificationCenter::current();
  emit ui::Lifecycle::instance().willResignActive();
  // The scheduling may finish after the signal has returned, so the count is polled.
  QTRY_COMPARE(center.pendingNotificationRequests().size(), 8u);
  emit ui::Lifecycle::instance().didBecomeActive();
  QTRY_VERIFY(center.pendingNotificationRequests().empty());
  EXPECT_TRUE(center.deliveredNotifications().empty());
  // The second round shows that scheduling starts from an empty list each time: eight again, not
  // sixteen.
  emit ui::Lifecycle::instance().willResignActive();
  QTRY_COMPARE(center.pendingNotificationRequests().size(), 8u);
  emit ui::Lifecycle::instance().didBecomeActive();
  QTRY_VERIFY(center.pendingNotificationRequests().empty());
}

TEST_F(LaunchTest, SettingsOpenOverTheHomeScreenAndCancelReturnsToItWithTheConsentStepAgain) {
  store(true, 1);
  delegate_.willFinishLaunching();
  delegate_.didFinishLaunching({});
  // Past the 0.5 s delay of the launch, so the forms it causes are already in the count taken
  // next.
  QTest::qWait(700);
  const std::size_t formsBefore = consent_.formScreens.size();
  home().settingsButton->click();
  auto* settings = qobject_cast<SettingsContainer*>(delegate_.window()->screens()->topScreen());
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->settings()->windowTitle(), QStringLiteral("Settings"));
  auto* cancel = settings->findChild<QAbstractButton*>(QStringLiteral("cancelButton"));
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_EQ(delegate_.window()->screens()->topScreen(), &home());
  // Coming back counts as an appearance of the home screen and runs the consent step once more,
  // again with a delay.
  QTRY_COMPARE(consent_.formScreens.size(), formsBefore + 1);
  EXPECT_EQ(consent_.formScreens.back(), &home());

  // The same way there and back through direct calls, without the two buttons.
  home().openSettings();
  ASSERT_NE(qobject_cast<SettingsContainer*>(delegate_.window()->screens()->topScreen()), nullptr);
  home().dismissSettings();
  EXPECT_EQ(delegate_.window()->screens()->topScreen(), &home());
}

// What a file manager's "Open With" does while Drawlume runs: `drawlume PHOTO` again, from its own
// folder. The photo opens in the running window and the second process leaves.
TEST_F(LaunchTest, ASecondStartHandsItsPhotoToTheFirstAndLeaves) {
  // With the agreement stored no alert opens, which would otherwise take the activation from the
  // window.
  store(true, 1);
  const testing::TemporaryFolder folder;
  // The lock file lies in the test's own folder, away from the one a running Drawlume uses.
  SingleInstance instance(QDBusConnection::sessionBus(),
                          QString::fromStdString((folder / "drawlume.lock").string()));
  ASSERT_EQ(instance.claim({}), InstanceRole::First);
  delegate_.willFinishLaunching();
  delegate_.didFinishLaunching({});
  // Called after the launch, so that there is a window to show a photo that is handed over.
  delegate_.serveLaterStarts(instance);
  MainWindow& window = *delegate_.window();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  system::NotificationCenter& center = system::NotificationCenter::current();
  // An active window means no pending reminders; the last check of this test looks whether that
  // still holds.
  QTRY_VERIFY(center.pendingNotificationRequests().empty());

  QImage photo(16, 8, QImage::Format_RGB32);
  photo.fill(Qt::darkCyan);
  ASSERT_TRUE(photo.save(QString::fromStdString((folder / "second.png").string())));
  QProcess second;
  // The photo is named without its folder, so the name has meaning only from the second process's
  // working directory. If the running window looked it up from its own, it would not find the
  // file.
  second.setWorkingDirectory(QString::fromStdString(folder.path().string()));
  second.start(QStringLiteral(DRAWLUME_PROGRAM), {QStringLiteral("second.png")});
  // The running window answers on this thread: its loop runs while the second start waits.
  const bool left = QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000);
  // Ends a process that hangs before the assertion leaves the test.
  if (!left) second.kill();
  ASSERT_TRUE(left) << "the second start kept running";
  // Tells a regular exit from a crash, for which the exit code below would mean nothing.
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window.windowTitle() == QString::fromUtf8("second.png \u2014 Drawlume"); }))
      << window.windowTitle().toStdString();
  EXPECT_TRUE(window.isActiveWindow());
  EXPECT_TRUE(center.pendingNotificationRequests().empty()) << "no reminders while in use";
}

// Without a session bus a second process runs beside the first; only the lock's holder looks after
// the reminders. A process that ended, even without a word, leaves the lock free.
TEST(SingleInstance, WithoutASessionBusTheLockDecidesWhoLooksAfterTheReminders) {
  const testing::TemporaryFolder folder;
  // The folder "run" does not exist beforehand, so the lock's folder may be missing when claim()
  // is called.
  const QString lock = QString::fromStdString((folder / "run" / "drawlume.lock").string());
  // A connection looked up by a name that nobody registered is not connected, which stands for a
  // machine without a session bus.
  const QDBusConnection noBus(QStringLiteral("no session bus"));
  ASSERT_FALSE(noBus.isConnected());
  // Held by pointer, so that it can be destroyed in the middle of the test.
  auto first = std::make_unique<SingleInstance>(noBus, lock);
  EXPECT_EQ(first->claim({QStringLiteral("a.jpg")}), InstanceRole::First);
  SingleInstance beside(noBus, lock);
  // With no bus the photo cannot be handed over, so this process has to go on by itself; the lock
  // only tells it that another one holds it.
  EXPECT_EQ(beside.claim({QStringLiteral("a.jpg")}), InstanceRole::Beside);
  // Destroying the holder frees the lock. The instance beside it still exists, but does not take
  // it over.
  first.reset();
  SingleInstance next(noBus, lock);
  EXPECT_EQ(next.claim({}), InstanceRole::First);

  const QString left = QString::fromStdString((folder / "left.lock").string());
  QFile crashed(left);
  ASSERT_TRUE(crashed.open(QIODevice::WriteOnly));
  // Writes by hand what a process that ended without cleaning up leaves behind. The host name is
  // this machine's, so the entry counts as a local one.
  crashed.write("2147483646\ndrawlume\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  // Closed first, so that the content is on disk when the next instance reads it.
  crashed.close();
  SingleInstance afterACrash(noBus, left);
  EXPECT_EQ(afterACrash.claim({}), InstanceRole::First);
}

TEST_F(LaunchTest, AProcessBesideAnotherNeverTouchesTheReminders) {
  // Set before the launch, since the launch may already touch the reminders.
  delegate_.looksAfterReminders = false;
  delegate_.willFinishLaunching();
  delegate_.didFinishLaunching({});
  system::NotificationCenter& center = system::NotificationCenter::current();
  // Stands for a reminder scheduled by the other process. Its time lies far ahead, so it cannot be
  // delivered, and leave the pending list, during the test.
  center.add({.identifier = QStringLiteral("the other's"),
              .title = QString(),
              .body = QStringLiteral("the other's"),
              .trigger = {2100, 1, 1, 0},
              .repeats = false},
             {});
  // In a process that looks after the reminders this would empty the list, and the next signal
  // would fill it with eight. Here the one entry has to survive both.
  emit ui::Lifecycle::instance().didBecomeActive();
  EXPECT_EQ(center.pendingNotificationRequests().size(), 1u);
  emit ui::Lifecycle::instance().willResignActive();
  EXPECT_EQ(center.pendingNotificationRequests().size(), 1u);
  // Clears the entry the test added itself, as the delegate will not do it.
  center.removeAllPendingNotificationRequests();
}

// A way the process can be asked to end, taken while the window is active.
struct QuitPath {
  const char* name;
  std::function<void(MainWindow&)> quit;
};

void PrintTo(const QuitPath& path, std::ostream* out) { *out << path.name; }

class Quitting : public LaunchTest, public ::testing::WithParamInterface<QuitPath> {};

TEST_P(Quitting, SchedulesTheRemindersStartsTheAgentAndWritesTheAutostartEntryBeforeTheEnd) {
  store(true, 1);
  const testing::TemporaryFolder folder;
  // The file exists only once the agent's command has run, so it proves the start.
  const QString agentStarted = QString::fromStdString((folder / "agent-started").string());
  system::NotificationCenter& center = system::NotificationCenter::current();
  // After -c and the command, the shell takes the next argument as $0. The path is passed that way
  // and quoted, so a space in it does no harm.
  center.setAgentCommand(
      {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("touch \"$0\""), agentStarted});
  delegate_.willFinishLaunching();
  delegate_.didFinishLaunching({});
  MainWindow& window = *delegate_.window();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The list is empty before the end, so the eight found later were scheduled by the way out.
  QTRY_VERIFY(center.pendingNotificationRequests().empty());

  // Queued with no delay, so it runs once the event loop below has started; a quit before that
  // would have no loop to end.
  QTimer::singleShot(0, &window, [&window] { GetParam().quit(window); });
  QApplication::exec();
  // The process ends here: work still queued would never run.
  QCoreApplication::removePostedEvents(nullptr);
  // Checked without waiting, because the reminders have to be stored by the time the loop has
  // ended.
  EXPECT_EQ(center.pendingNotificationRequests().size(), 8u);
  EXPECT_TRUE(QFile::exists(center.setup().autostartFile));
  // The agent is a process of its own and may need a moment, so only this check waits.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(agentStarted); }));
  // The entry lies outside the temporary folder, so the test removes it itself.
  QFile::remove(center.setup().autostartFile);
}

// Each way has to pass the same checks. The last two raise a signal in the test process itself;
// without a handler SIGTERM or SIGHUP would end it on the spot and no check would run.
INSTANTIATE_TEST_SUITE_P(
    Paths, Quitting,
    ::testing::Values(
        QuitPath{"LastWindowClosed", [](MainWindow& window) { window.close(); }},
        QuitPath{"QuitShortcut",
                 [](MainWindow& window) {
                   // Sent to the window itself, with no button or menu in between.
                   QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
                 }},
        // What the session manager sends when the session ends.
        QuitPath{"SessionEnds",
                 [](MainWindow&) {
                   QEvent quit(QEvent::Quit);
                   // Delivered directly to the application object and handled before the call
                   // returns, so the event may live on the stack.
                   QCoreApplication::sendEvent(qApp, &quit);
                 }},
        QuitPath{"Terminated", [](MainWindow&) { std::raise(SIGTERM); }},
        QuitPath{"HungUp", [](MainWindow&) { std::raise(SIGHUP); }}),
    [](const ::testing::TestParamInfo<QuitPath>& test) { return test.param.name; });

}  // namespace
}  // namespace drawlume
