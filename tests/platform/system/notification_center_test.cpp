/*
 * Follows a reminder from NotificationCenter through the store file and the autostart entry to a
 * separately started agent process and the desktop's notification service. The first fixture gives
 * the centre files in a temporary folder and an empty agent command, so its tests stay within one
 * process. The process tests use the standard setup instead, where this test program also serves
 * as the agent; they share files and a bus name, so each has to leave both clear for the next.
 * Answers and agent effects arrive later, which is why most checks wait with qWaitFor while events
 * are processed.
 */
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/system/agent_control.h"
#include "platform/system/autostart_entry.h"
#include "platform/system/delivery_agent.h"
#include "platform/system/notification_center.h"
#include "platform/system/notification_store.h"
#include "tests/support/stand_in_notifications.h"
#include "tests/support/temporary_folder.h"

namespace drawlume::system {
namespace {

// An upper limit, not a delay: qWaitFor and waitForFinished return as soon as the condition holds
// or the process ends. It leaves room for starting a whole program.
constexpr int kAgentWaitMs = 20000;

// Only the year varies, always at midnight on 1 January: 2020 gives a request that is overdue at
// once, 2100 one that stays pending throughout the run.
NotificationRequest request(const char* body, int year) {
  return {.identifier = QLatin1String(body),
          .title = QString(),
          .body = QLatin1String(body),
          .trigger = {year, 1, 1, 0},
          .repeats = false};
}

// A centre of its own on the test's data folder: no agent is started. The user allowed
// notifications.
class NotificationCenterTest : public ::testing::Test {
 protected:
  NotificationCenterTest() { center.setAuthorized(true); }

  // Must come before the centre, whose file paths are built from it.
  testing::TemporaryFolder folder;
  NotificationCenter center{
      {.storeFile = QString::fromStdString((folder / "n.json").string()),
       .autostartFile = QString::fromStdString((folder / "a.desktop").string()),
       .agentCommand = {}}};
};

TEST_F(NotificationCenterTest, AuthorisationIsGrantedWhenAServiceAnswers) {
  std::optional<bool> granted;
  // The user has already allowed notifications in this fixture, so the refusal can only come from
  // the missing service. The handler captures locals by reference; the wait below keeps them alive
  // until it has run.
  center.requestAuthorization(7, [&](bool answer, const std::optional<QString>& error) {
    granted = answer;
    EXPECT_TRUE(error) << "says why";
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
  EXPECT_FALSE(*granted) << "nothing answers on an empty bus";

  testing::StandInNotifications service;
  ASSERT_TRUE(service.registered());
  // Without this reset the next wait would end at once on the old answer, before the second
  // request was decided.
  granted.reset();
  center.requestAuthorization(
      7, [&](bool answer, const std::optional<QString>&) { granted = answer; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
  EXPECT_TRUE(*granted);
}

// The user is asked once; the answer is kept in the defaults file, for the next start too.
TEST(NotificationAuthorization, TheUserIsAskedOnceAndTheAnswerKept) {
  for (const bool allowed : {false, true}) {
    const testing::TemporaryFolder folder;
    const NotificationCenterSetup setup{
        .storeFile = QString::fromStdString((folder / "n.json").string()),
        .autostartFile = QString::fromStdString((folder / "a.desktop").string()),
        .agentCommand = {},
        .authorizationFile = QString::fromStdString((folder / "defaults.ini").string())};
    // The authorization file does not exist yet in the fresh folder, which has to read as "not
    // determined" and not as a refusal.
    NotificationCenter center(setup);
    EXPECT_EQ(center.authorizationStatus(), AuthorizationStatus::NotDetermined);
    int asked = 0;
    // Answers immediately, inside the prompt call itself, so the centre must cope with an answer
    // that arrives before the prompt returns.
    center.setAuthorizationPrompt([&](const std::function<void(bool)>& answer) {
      ++asked;
      answer(allowed);
    });
    // With a service present, the outcome depends on the user's answer alone.
    testing::StandInNotifications service;
    ASSERT_TRUE(service.registered());
    // The first round goes through the prompt; the second has to reach the same result from the
    // kept answer, so the counter stays at 1.
    for (int request = 0; request < 2; ++request) {
      std::optional<bool> granted;
      center.requestAuthorization(
          7, [&](bool answer, const std::optional<QString>&) { granted = answer; });
      ASSERT_TRUE(QTest::qWaitFor([&] { return granted.has_value(); }));
      EXPECT_EQ(*granted, allowed);
    }
    EXPECT_EQ(asked, 1);
    // A second centre on the same setup plays the next start. The first one is still alive, so the
    // answer cannot depend on being saved by its destructor.
    EXPECT_EQ(NotificationCenter(setup).authorizationStatus(),
              allowed ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied);
  }
}

TEST_F(NotificationCenterTest, AddedRequestsArePendingAndAnsweredLater) {
  int answers = 0;
  const auto answer = [&](const std::optional<QString>& error) {
    EXPECT_FALSE(error);
    ++answers;
  };
  center.add(request("a", 2100), answer);
  center.add(request("b", 2100), answer);
  // Nothing has processed events since the two calls, so a count above 0 would mean that a handler
  // ran inside add().
  EXPECT_EQ(answers, 0) << "the centre answers after the call";
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2; }));
  ASSERT_EQ(center.pendingNotificationRequests().size(), 2u);
  EXPECT_EQ(center.pendingNotificationRequests()[1].body, QStringLiteral("b"));

  center.removeAllPendingNotificationRequests();
  // Read straight after the removal without a wait: unlike the answers to add(), removal takes
  // effect before the call returns.
  EXPECT_TRUE(center.pendingNotificationRequests().empty());
}

TEST_F(NotificationCenterTest, ARequestThatCannotBeKeptIsAnsweredWithTheError) {
  // A regular file takes the place of the store's folder, so "blocker/n.json" can be neither
  // created nor written, whoever runs the test.
  QFile blocker(QString::fromStdString((folder / "blocker").string()));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  NotificationCenter unwritable({.storeFile = blocker.fileName() + QStringLiteral("/n.json"),
                                 .autostartFile = {},
                                 .agentCommand = {}});
  unwritable.setAuthorized(true);
  std::optional<QString> error;
  // Kept apart from the error because an empty error means success: the flag tells "answered
  // without an error" from "not answered yet".
  bool answered = false;
  unwritable.add(request("a", 2100), [&](const std::optional<QString>& e) {
    error = e;
    answered = true;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
  EXPECT_TRUE(error);
}

TEST(AutostartEntry, ExecQuotesAndEscapesEveryArgument) {
  struct Case {
    QStringList command;
    // As written in the file.
    QString exec;
  };
  // Two layers of escaping apply. Quoting puts a backslash before a double quote, backtick, dollar
  // sign or backslash, then the file's string rules double each backslash. So $ becomes \\$ in the
  // file, and a single backslash becomes four. A percent sign is doubled because it starts a field
  // code, while a line break, tab or carriage return takes only the second layer: \n, \t, \r. Each
  // argument is quoted, even one that would not need it.
  for (const Case& c : std::initializer_list<Case>{
           {{QStringLiteral("/usr/bin/drawlume"), QStringLiteral("--deliver-reminders")},
            QStringLiteral("\"/usr/bin/drawlume\" \"--deliver-reminders\"")},
           {{QStringLiteral("/opt/my apps/$HOME/\"x\"/a\\b`")},
            QStringLiteral("\"/opt/my apps/\\\\$HOME/\\\\\"x\\\\\"/a\\\\\\\\b\\\\`\"")},
           {{QStringLiteral("/opt/odd 50%u dir/bin/drawlume"), QStringLiteral("100%")},
            QStringLiteral("\"/opt/odd 50%%u dir/bin/drawlume\" \"100%%\"")},
           {{QStringLiteral("/opt/two\nlines\tand\rtab")},
            QStringLiteral("\"/opt/two\\nlines\\tand\\rtab\"")},
       }) {
    EXPECT_EQ(desktopExecLine(c.command), c.exec) << c.command.join(u' ').toStdString();
  }
}

// The written entry as the desktop's own validator judges it, for a program in an odd folder.
TEST(AutostartEntry, AnEntryForAnOddPathValidates) {
  const testing::TemporaryFolder folder;
  const QString entry = QString::fromStdString((folder / "reminders.desktop").string());
  ASSERT_TRUE(writeAutostartEntry(
      entry, {QStringLiteral("/opt/odd 50%u dir/$x `y` \"q\" \\b\nc/drawlume"),
              QStringLiteral("--deliver-reminders")}));
  QProcess validate;
  validate.start(QStringLiteral(DESKTOP_FILE_VALIDATE), {entry});
  ASSERT_TRUE(validate.waitForFinished(30000));
  // Both streams are collected because the validator can print a warning and still exit with 0;
  // the entry has to pass without either.
  const QByteArray said = validate.readAllStandardOutput() + validate.readAllStandardError();
  EXPECT_EQ(validate.exitCode(), 0) << said.toStdString();
  EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

// The real agent: this test program started with the agent's option, on the test's bus and data
// folder, as the application starts it.
class DeliveryAgentProcessTest : public ::testing::Test {
 protected:
  // The tests share the standard files and one bus name, so an agent left behind would serve the
  // next test. Emptying the lists gives it nothing to wait for, and the wait makes sure that its
  // name is free again.
  void TearDown() override {
    center.removeAllPendingNotificationRequests();
    center.removeAllDeliveredNotifications();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !deliveryAgentRunning(QDBusConnection::sessionBus()); }, kAgentWaitMs));
  }

  void SetUp() override { center.setAuthorized(true); }

  // Uses the standard store and autostart paths because the agent is a separate process and finds
  // its files by itself; it is given only the option on its command line.
  NotificationCenter center{NotificationCenter::standardSetup()};
};

TEST_F(DeliveryAgentProcessTest, ADueRequestReachesTheDesktopAndTheAgentExits) {
  testing::StandInNotifications service;
  ASSERT_TRUE(service.registered());
  // Checked first, since everything below relies on the centre starting this very program as the
  // agent.
  ASSERT_EQ(center.setup().agentCommand, QStringList({QCoreApplication::applicationFilePath(),
                                                      QStringLiteral("--deliver-reminders")}));
  // No handler is passed, as the test watches the outcome at the service instead.
  center.add(request("overdue", 2020), {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return service.shown().size() == 1; }, kAgentWaitMs));
  EXPECT_EQ(service.shown()[0].body, QStringLiteral("overdue"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !deliveryAgentRunning(QDBusConnection::sessionBus()); },
                              kAgentWaitMs));
  // The agent gives up its name before it removes the autostart entry and exits.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(center.setup().autostartFile); }))
      << "nothing pending, no autostart";
  EXPECT_TRUE(center.pendingNotificationRequests().empty());
  // The agent recorded the delivery in its own process; this centre sees it through the shared
  // store file.
  ASSERT_EQ(center.deliveredNotifications().size(), 1u);

  center.removeAllDeliveredNotifications();
  EXPECT_TRUE(center.deliveredNotifications().empty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return service.closed().size() == 1; }));
  // The id travelled from the service to the agent, into the store and back through this centre,
  // so a match shows that the right notification was closed.
  EXPECT_EQ(service.closed()[0], service.shown()[0].id);
}

TEST_F(DeliveryAgentProcessTest, APendingRequestKeepsOneAgentAndTheAutostartEntryUntilRemoved) {
  center.add(request("future", 2100), {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return deliveryAgentRunning(QDBusConnection::sessionBus()); },
                              kAgentWaitMs));
  // Opened once the agent owns its name, so the entry has to be in place by then. It restarts the
  // agent at the next login while requests are pending.
  QFile entry(center.setup().autostartFile);
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  EXPECT_TRUE(
      entry.readAll().contains(("Exec=" + desktopExecLine(center.setup().agentCommand)).toUtf8()));

  QProcess second;
  // Started directly rather than through the centre, while the first agent still holds the bus
  // name. It has to yield with exit code 0, because finding an agent at work is no error.
  second.start(QCoreApplication::applicationFilePath(), {QLatin1String(kDeliverRemindersOption)});
  ASSERT_TRUE(second.waitForFinished(kAgentWaitMs));
  EXPECT_EQ(second.exitCode(), 0) << "a second agent leaves at once";
  // The newcomer's exit must not have disturbed the first agent.
  EXPECT_TRUE(deliveryAgentRunning(QDBusConnection::sessionBus()));

  center.removeAllPendingNotificationRequests();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !deliveryAgentRunning(QDBusConnection::sessionBus()); },
                              kAgentWaitMs));
  EXPECT_FALSE(QFile::exists(center.setup().autostartFile)) << "removed with the requests";
}

// The agent as the application starts it, on a store it cannot write: it says so once and leaves.
TEST(DeliveryAgentProcess, AStoreThatCannotBeWrittenEndsTheAgentWithOneLine) {
  struct Case {
    const char* name;
    // Puts the store's path into a state that cannot be written; it runs on a cleared folder.
    std::function<void(const QString& store)> spoil;
  };
  const QString store = NotificationStore::standardPath();
  const QString folder = QFileInfo(store).absolutePath();
  // The lambdas capture the folder by reference, so this list must not outlive it. Each case
  // blocks writing at another point: a folder in place of the file, a file in place of the folder,
  // and a folder that can be entered but takes no new files.
  const std::vector<Case> cases{
      {"StoreIsAFolder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
      {"ItsFolderIsAFile",
       [&folder](const QString&) {
         ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
         QFile file(folder);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       }},
      {"ItsFolderIsReadOnly",
       [&folder](const QString&) {
         ASSERT_TRUE(QDir().mkpath(folder));
         ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
       }},
  };
  // Write permission comes back first, because entries cannot be removed from a read-only folder.
  // A plain file in the folder's place is removed as a file; the recursive removal handles the
  // other cases. Results are ignored since the folder may not exist.
  const auto clear = [&] {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QFileInfo(folder).isFile()) QFile::remove(folder);
    QDir(folder).removeRecursively();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    c.spoil(store);
    // Permissions do not hold the superuser back.
    if (std::string(c.name) == "ItsFolderIsReadOnly" && ::geteuid() == 0) continue;
    QProcess agent;
    agent.start(QCoreApplication::applicationFilePath(), {QLatin1String(kDeliverRemindersOption)});
    ASSERT_TRUE(agent.waitForFinished(kAgentWaitMs)) << "the agent is still running";
    // No requests are stored at this point, yet the agent must report failure rather than leave
    // with 0 as if there were simply nothing to do.
    EXPECT_EQ(agent.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(agent.readAllStandardError());
    // One line break together with the prefix below means a single complete message, so an agent
    // that retried and complained each time would fail here.
    EXPECT_EQ(errors.count(u'\n'), 1) << errors.toStdString();
    EXPECT_TRUE(errors.startsWith(QStringLiteral("drawlume --deliver-reminders: "))) << errors.toStdString();
    EXPECT_FALSE(deliveryAgentRunning(QDBusConnection::sessionBus()));
  }
  // The other process tests use the same standard folder and need it writable again.
  clear();
}

}  // namespace
}  // namespace drawlume::system
