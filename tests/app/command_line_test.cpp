// The program's command line: what is read from it, and what `drawlume` does with help, version and
// unknown options, run as a user runs it.
#include "app/command_line.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace drawlume {
namespace {

using Action = CommandLine::Action;

// Help wins over the version and over an unknown option. After "--" everything is a photo, even
// "--help", and so is a lone "-". An option of the toolkit that takes a value swallows the next
// argument whatever it looks like: "-session" takes "-x" and "--qwindowtitle" takes the photo
// name. "-reverse" takes none, so "-reverse=yes" is refused. Photos read are reported beside a
// refusal too.
TEST(CommandLine, ReadsOptionsAndPhotos) {
  struct Case {
    QStringList arguments;
    Action action;
    QStringList photos;
  };
  const QString a = QStringLiteral("a.jpg");
  // The space checks that a name stays one argument.
  const QString b = QStringLiteral("b b.png");
  // The list type is spelled out because the compiler cannot deduce it from nested braces.
  for (const Case& c : std::initializer_list<Case>{
           {{}, Action::Open, {}},
           {{a, b}, Action::Open, {a, b}},
           {{QStringLiteral("--help")}, Action::Help, {}},
           {{QStringLiteral("-h"), a}, Action::Help, {a}},
           {{QStringLiteral("--version")}, Action::Version, {}},
           {{QStringLiteral("--version"), QStringLiteral("--help")}, Action::Help, {}},
           {{QStringLiteral("--bogus"), QStringLiteral("--help")}, Action::Help, {}},
           {{a, QStringLiteral("--bogus")}, Action::Refuse, {a}},
           {{QStringLiteral("-x")}, Action::Refuse, {}},
           {{QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("-x")},
            Action::Open,
            {QStringLiteral("--help"), QStringLiteral("-x")}},
           {{QStringLiteral("-")}, Action::Open, {QStringLiteral("-")}},
           // The toolkit's own options and their values are not photos, nor refused.
           {{QStringLiteral("-platform"), QStringLiteral("offscreen"), a}, Action::Open, {a}},
           {{QStringLiteral("--style=fusion"), QStringLiteral("-reverse"), a}, Action::Open, {a}},
           {{QStringLiteral("-session"), QStringLiteral("-x"), QStringLiteral("--qwindowtitle"), b},
            Action::Open,
            {}},
           {{QStringLiteral("-reverse=yes")}, Action::Refuse, {}},
       }) {
    const CommandLine line = parseCommandLine(c.arguments);
    const std::string name = c.arguments.join(u' ').toStdString();
    EXPECT_EQ(line.action, c.action) << name;
    EXPECT_EQ(line.photos, c.photos) << name;
    // An error text is present exactly when the command line is refused.
    EXPECT_EQ(line.error.isEmpty(), c.action != Action::Refuse) << name;
  }
}

TEST(CommandLine, AnUnknownOptionIsNamedOnOneLine) {
  // A real line break goes in; a backslash and an n come out.
  EXPECT_EQ(parseCommandLine({QStringLiteral("--bo\ngus")}).error,
            QStringLiteral("drawlume: unknown option \"--bo\\ngus\" (see drawlume --help)"));
}

// A status of -1 stands for a program that crashed or did not finish, so it cannot pass for the 0
// or 2 the tests expect.
struct ProgramRun {
  int status = -1;
  QString out;
  QString err;
};

// The program, with no display at all unless `offscreen`: a window could not open.
ProgramRun runDrawlume(const QStringList& arguments, bool offscreen) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // These would be inherited from the session running the tests and could lead the program to a
  // real display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QLatin1String(name));
  }
  if (offscreen) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(DRAWLUME_PROGRAM), arguments);
  // After 30 seconds the program is killed, and the second wait lets it end before the QProcess is
  // destroyed.
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  // The exit code means something only after a normal exit.
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(DrawlumeProgram, HelpAndVersionPrintWithoutAWindowAndSucceed) {
  for (const char* option : {"--help", "-h"}) {
    // Run without a display, so success shows that the option is answered before a window is
    // needed.
    const ProgramRun run = runDrawlume({QLatin1String(option)}, false);
    EXPECT_EQ(run.status, 0) << option << ": " << run.err.toStdString();
    // Compared with the whole usage text, so any further output on standard output fails the test.
    EXPECT_EQ(run.out, usageText()) << option;
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: drawlume "))) << option;
    EXPECT_TRUE(run.err.isEmpty()) << option;
  }
  const ProgramRun version = runDrawlume({QStringLiteral("--version")}, false);
  EXPECT_EQ(version.status, 0) << version.err.toStdString();
  EXPECT_EQ(version.out, QStringLiteral("drawlume " DRAWLUME_VERSION "\n"));
}

TEST(DrawlumeProgram, AnUnknownOptionIsOneLineOnStandardErrorAndStatusTwo) {
  // With a display and without one: the option is refused before the toolkit looks for one.
  for (const bool offscreen : {true, false}) {
    // The photo named beside the unknown option must not get it opened after all.
    const ProgramRun run =
        runDrawlume({QStringLiteral("--bogus"), QStringLiteral("photo.jpg")}, offscreen);
    EXPECT_EQ(run.status, 2) << offscreen;
    EXPECT_TRUE(run.out.isEmpty()) << offscreen;
    EXPECT_EQ(run.err, QStringLiteral("drawlume: unknown option \"--bogus\" (see drawlume --help)\n"))
        << offscreen;
  }
}

}  // namespace
}  // namespace drawlume
