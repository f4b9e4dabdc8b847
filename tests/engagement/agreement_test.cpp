/*
 * Tests the steps around the privacy agreement: the alert that asks for it, the stored key, the
 * reminder question, the consent form and the notification permission. checkPrivacyAgreement()
 * looks at the store and either shows the alert after a delay or goes straight on to the form,
 * while funOpenConsentAlertController() brings up the alert itself. Agreeing stores the key first,
 * and the form and the question follow through the event loop, so the tests wait for boxes and
 * recorded calls. Since the store and the managers are shared by the whole process, the fixture
 * resets them around each test. Several results are read from text printed to standard output.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "engagement/ad_session_manager.h"
#include "engagement/notification_manager.h"
#include "engagement/privacy_agreement.h"
#include "engagement/reminder_question.h"
#include "engagement/project_addresses.h"
#include "engagement/ump_helper.h"
#include "platform/system/defaults.h"
#include "platform/system/notification_center.h"
#include "tests/engagement/recording_consent_service.h"
#include "tests/support/recording_browser.h"
#include "tests/support/stand_in_notifications.h"
#include "tests/support/widget_helpers.h"

namespace drawlume {
namespace {

// The agreement runs on the process's own store (in the test's home folder) and single instances,
// as the home screen uses them. Each test starts without an agreement.
class AgreementTest : public ::testing::Test {
 protected:
  // Without its file the store holds no agreement, which is the state each test expects at the
  // start. The window is shown because the alerts are opened over it.
  AgreementTest() {
    QFile::remove(store().filePath());
    home.show();
  }
  ~AgreementTest() override {
    // Answers alerts that are still open by clicking the first button, Agree. This comes before
    // the loop over the reminder questions, since agreeing is what leads to such a question.
    for (QMessageBox* box : testing::shownMessageBoxes(QStringLiteral("Read Once"))) {
      box->buttons().front()->click();
    }
    for (QMessageBox* box : testing::shownMessageBoxes(QLatin1String(kReminderQuestionTitle))) {
      box->close();
    }
    // The helper outlives the test, and a test may have given it a function that refers to its own
    // local variable. The empty source makes sure that function is not called after the variable
    // is gone.
    UMPHelper::shared().setDebugModeSource({});
    testing::closeAllWindows();
  }

  static system::Defaults& store() { return system::Defaults::standard(); }
  // Waits for the question that follows the agreement and clicks the button with this text.
  static void answerReminderQuestion(const char* button) {
    QMessageBox* question = testing::waitForMessageBox(QLatin1String(kReminderQuestionTitle));
    // A failed ASSERT leaves only this helper. The calling test carries on, with the failure
    // recorded.
    ASSERT_NE(question, nullptr);
    // The button is found by its text, so the order in which the platform lays out the buttons
    // does not matter.
    for (QAbstractButton* shown : question->buttons()) {
      if (shown->text() == QLatin1String(button)) {
        shown->click();
        return;
      }
    }
    ADD_FAILURE() << "no button " << button;
  }
  static bool agreed() { return store().boolean(QLatin1String(system::kConsentStatusAgreeKey)); }

  QWidget home;
  testing::RecordingBrowser browser;
  testing::RecordingConsentService consent;
};

TEST_F(AgreementTest, WithoutTheAgreementTheAlertComesHalfASecondLater) {
  QElapsedTimer sinceCheck;
  // Started before the check, so the measured time cannot come out shorter than the delay itself.
  sinceCheck.start();
  checkPrivacyAgreement(&home);
  EXPECT_TRUE(testing::shownMessageBoxes(QStringLiteral("Read Once")).isEmpty()) << "not at once";
  QMessageBox* alert = testing::waitForMessageBox(QStringLiteral("Read Once"));
  ASSERT_NE(alert, nullptr);
  // Measured rather than raced against the timer: a precise timer never fires early, however
  // slowly the machine runs.
  EXPECT_GE(sinceCheck.elapsed(), 500);
  EXPECT_EQ(alert->informativeText(),
            QStringLiteral("Please review our Private Policy to agree the terms."));
  ASSERT_EQ(alert->buttons().size(), 2);
  EXPECT_EQ(alert->buttons()[0]->text(), QStringLiteral("Agree"));
  EXPECT_EQ(alert->buttons()[1]->text(), QStringLiteral("Privacy Policy"));
  EXPECT_EQ(alert->parentWidget(), &home);
  // The form belongs to the agreed branch, so none may be offered while the alert still waits for
  // an answer.
  EXPECT_TRUE(consent.formsOffered.empty());

  checkPrivacyAgreement(&home);
  // Longer than the half second of delay, so a second alert would have shown up by now.
  QTest::qWait(700);
  EXPECT_EQ(testing::shownMessageBoxes(QStringLiteral("Read Once")).size(), 1)
      << "a check while it shows stacks no second alert";
}

TEST_F(AgreementTest, PrivacyPolicyOpensThePolicyStoresNothingAndAsksAgain) {
  funOpenConsentAlertController(&home);
  QMessageBox* alert = testing::waitForMessageBox(QStringLiteral("Read Once"));
  ASSERT_NE(alert, nullptr);
  // Button 1 is Privacy Policy. It opens the page but does not count as an answer, so the key
  // stays unset and the alert must come back.
  alert->buttons()[1]->click();
  EXPECT_EQ(browser.opened, QStringList{kPrivacyPolicyAddress});
  EXPECT_FALSE(agreed());
  QTest::qWait(100);
  ASSERT_NE(testing::waitForMessageBox(QStringLiteral("Read Once")), nullptr);
}

TEST_F(AgreementTest, AgreeStoresTheKeyOnceThenTheConsentFormAndTheNotificationRequestFollow) {
  funOpenConsentAlertController(&home);
  QMessageBox* alert = testing::waitForMessageBox(QStringLiteral("Read Once"));
  ASSERT_NE(alert, nullptr);
  ::testing::internal::CaptureStdout();
  alert->buttons()[0]->click();
  EXPECT_TRUE(agreed()) << "stored at once";
  EXPECT_TRUE(AdSessionManager::sharedExists()) << "the agreed branch makes the counter";
  // The form comes later than the click, so the test waits for the recording service to note it.
  // The key above was checked without any wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return consent.formsOffered.size() == 1; }));
  EXPECT_EQ(consent.formsOffered[0], &home);
  answerReminderQuestion("Don't Allow");
  QTest::qWait(100);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // The text has to match what is printed letter for letter. This line is the outcome of the
  // refusal, and the next one reports that the form ended without an error.
  EXPECT_NE(printed.find("Some Error Occure\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("presentConsentForm... - loadAndPresentError - nil\n"), std::string::npos)
      << printed;

  // Later checks take the agreed branch: no alert, the form flow again, the key stays.
  checkPrivacyAgreement(&home);
  ASSERT_TRUE(QTest::qWaitFor([&] { return consent.formsOffered.size() == 2; }));
  EXPECT_TRUE(testing::shownMessageBoxes(QStringLiteral("Read Once")).isEmpty());
  EXPECT_TRUE(agreed());
}

// Right after the agreement Drawlume asks whether it may send reminders, once; the answer is the
// authorisation: refused, resigning active keeps nothing, starts no agent, writes no entry.
TEST_F(AgreementTest, TheReminderQuestionFollowsTheAgreementAndItsAnswerIsKept) {
  struct Case {
    const char* button;
    // The authorisation status expected after clicking the button named above it.
    system::AuthorizationStatus status;
    const char* console;
    // How many reminders must be waiting after scheduling: 8 when allowed, 0 when refused.
    std::size_t pending;
    bool allowed;
  };
  testing::StandInNotifications service;
  ASSERT_TRUE(service.registered());
  system::NotificationCenter& center = system::NotificationCenter::current();
  for (const Case& c : {Case{"Allow", system::AuthorizationStatus::Authorized,
                             "Notification Enable Successfully\n", 8, true},
                        Case{"Don't Allow", system::AuthorizationStatus::Denied,
                             "Some Error Occure\n", 0, false}}) {
    // Both cases run within one test, so the store has to be cleared here as well. The line below
    // confirms that this also takes the authorisation back to undecided.
    QFile::remove(store().filePath());
    EXPECT_EQ(center.authorizationStatus(), system::AuthorizationStatus::NotDetermined);
    funOpenConsentAlertController(&home);
    QMessageBox* alert = testing::waitForMessageBox(QStringLiteral("Read Once"));
    ASSERT_NE(alert, nullptr);
    alert->buttons()[0]->click();
    QMessageBox* question = testing::waitForMessageBox(QLatin1String(kReminderQuestionTitle));
    ASSERT_NE(question, nullptr);
    QStringList buttons;
    for (QAbstractButton* shown : question->buttons()) buttons << shown->text();
    // Sorted so that the comparison does not depend on the button order, which can differ between
    // desktops.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral("Allow"), QStringLiteral("Don't Allow")}));
    ::testing::internal::CaptureStdout();
    answerReminderQuestion(c.button);
    EXPECT_EQ(center.authorizationStatus(), c.status) << c.button;
    std::string printed;
    // GetCapturedStdout() ends the capture, so a round that finds neither line must start a new
    // one before trying again. The text of that round is dropped, and printed ends up with the
    // round in which the answer appeared.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      printed = ::testing::internal::GetCapturedStdout();
      if (printed.find("Notification Enable") != std::string::npos ||
          printed.find("Some Error") != std::string::npos) {
        return true;
      }
      ::testing::internal::CaptureStdout();
      return false;
    }));
    // The consent form's own line may come in between.
    EXPECT_NE(printed.find(c.console), std::string::npos) << printed;
    // The line for the opposite answer must be absent, so that a run printing both does not pass.
    EXPECT_EQ(printed.find(c.allowed ? "Some Error Occure" : "Notification Enable"),
              std::string::npos)
        << printed;

    // Scheduling is called the same way after both answers. The refusal alone has to keep the list
    // of pending requests empty.
    NotificationManager::shared().scheduleReminders();
    EXPECT_EQ(center.pendingNotificationRequests().size(), c.pending) << c.button;
    // An answer is already stored, so a further request must bring up no question, whichever
    // button was clicked.
    NotificationManager::shared().requestNotificationAuthorization();
    QTest::qWait(100);
    EXPECT_TRUE(testing::shownMessageBoxes(QLatin1String(kReminderQuestionTitle)).isEmpty())
        << "asked once";
    // Takes the reminders of this round away, so the next case starts counting from none.
    NotificationManager::shared().removeAllReminders();
    QTest::qWait(100);  // the consent form's step
  }
}

// A modal alert would make Qt drop the desktop's close request for the window it blocks.
TEST_F(AgreementTest, TheWindowStaysClosableWhileTheAlertHoldsItsInputBack) {
  auto* button = new QPushButton(QStringLiteral("Import"), &home);
  button->show();
  funOpenConsentAlertController(&home);
  QMessageBox* alert = testing::waitForMessageBox(QStringLiteral("Read Once"));
  ASSERT_NE(alert, nullptr);
  // Qt must not see any modal widget, yet the clicks below have to be held back. The two checks
  // together show that the alert blocks input by some other means than modality.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(alert->parentWidget(), &home);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
  // Mouse and keyboard are tried separately, as Space would press the button without any mouse
  // event.
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(clicks, 0) << "the window takes no input until the alert is answered";

  home.close();
  EXPECT_TRUE(QTest::qWaitFor(
      [] { return testing::shownMessageBoxes(QStringLiteral("Read Once")).isEmpty(); }))
      << "the alert goes with its window";
  // Closing the window takes the alert away without counting as consent, which is why showing the
  // window again brings the question back.
  EXPECT_FALSE(agreed());

  home.show();
  checkPrivacyAgreement(&home);
  EXPECT_NE(testing::waitForMessageBox(QStringLiteral("Read Once")), nullptr) << "asked again";
}

TEST_F(AgreementTest, TheDelayedStepsSkipAScreenThatIsGone) {
  auto* closing = new QWidget;
  checkPrivacyAgreement(closing);
  // Deletes the screen while the delayed alert is still pending. The step that runs later must
  // notice this instead of using the old pointer.
  delete closing;
  // Waits well past the half second, so the delayed step has had its turn.
  QTest::qWait(800);
  EXPECT_TRUE(testing::shownMessageBoxes(QStringLiteral("Read Once")).isEmpty());
}

// A damaged store reads as "not agreed"; agreeing then works and keeps the damaged file aside.
TEST_F(AgreementTest, ADamagedStoreAsksAgainAndAgreeingRepairsIt) {
  // The store may never have been written in this test run, so its folder has to be created before
  // the damaged file can be placed there.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(store().filePath()).absolutePath()));
  QFile damaged(store().filePath());
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  static constexpr char kDamaged[] = "\x00\xff[General\nConsentStatusAgreeKey";
  // The data begins with a zero byte, so a length taken as for a C string would be 0. sizeof
  // counts the whole array, and the 1 taken off is the terminating zero.
  damaged.write(kDamaged, sizeof kDamaged - 1);
  damaged.close();
  checkPrivacyAgreement(&home);
  QMessageBox* alert = testing::waitForMessageBox(QStringLiteral("Read Once"));
  ASSERT_NE(alert, nullptr);
  ::testing::internal::CaptureStdout();
  alert->buttons()[0]->click();
  EXPECT_TRUE(agreed());
  // The unreadable file is kept under a new name and not overwritten, while the key goes into a
  // new store.
  EXPECT_TRUE(QFile::exists(store().filePath() + QStringLiteral(".damaged")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return consent.formsOffered.size() == 1; }));
  answerReminderQuestion("Don't Allow");
  QTest::qWait(100);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("Some Error Occure"), std::string::npos);
  // The fixture removes only the store's own file, so the copy set aside has to be deleted here.
  QFile::remove(store().filePath() + QStringLiteral(".damaged"));
}

// Only the launch-time request carries the debug settings: the flag is set only until launch.
TEST_F(AgreementTest, DebugSettingsGoOnlyWithRequestsMadeWhileTheFlagIsSet) {
  bool debugMode = true;
  // The function reads the variable each time it is called, so changing debugMode between the two
  // requests changes what the second one carries.
  UMPHelper::shared().setDebugModeSource([&debugMode] { return debugMode; });
  ::testing::internal::CaptureStdout();
  UMPHelper::shared().loadConsentFormOnLaunch();
  debugMode = false;
  UMPHelper::shared().presentConsentForm(&home);
  ASSERT_TRUE(QTest::qWaitFor([&] { return consent.formsOffered.size() == 1; }));
  QTest::qWait(50);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // Both calls ask for an update first, so there are two. Only the first, made while the flag was
  // true, has debug settings, and they name the EEA.
  ASSERT_EQ(consent.updates.size(), 2u);
  ASSERT_TRUE(consent.updates[0].debugSettings);
  EXPECT_EQ(consent.updates[0].debugSettings->geography, system::DebugGeography::EEA);
  EXPECT_FALSE(consent.updates[1].debugSettings);
  EXPECT_EQ(printed,
            "loadConsentFormOnLaunch... - requestConsentError - nil\n"
            "presentConsentForm... - loadAndPresentError - nil\n");
}

TEST_F(AgreementTest, AnUpdateErrorSkipsTheFormForThatAttempt) {
  consent.updateError = QStringLiteral("offline");
  ::testing::internal::CaptureStdout();
  UMPHelper::shared().loadConsentFormOnLaunch();
  UMPHelper::shared().presentConsentForm(&home);
  // Waits for the two update requests, because with this error no form comes that could be waited
  // for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return consent.updates.size() == 2; }));
  QTest::qWait(50);
  // The launch request prints its own line and then the error, while presenting prints just the
  // error. This makes three lines in all, the last two of them alike.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "loadConsentFormOnLaunch... - requestConsentError - offline\nError: offline\n"
            "Error: offline\n");
  EXPECT_TRUE(consent.formsOffered.empty());
}

}  // namespace
}  // namespace drawlume
