/*
 * Runs the process from its arguments to the event loop, ordered by what each step needs. Requests
 * that need no display return first; then the application object is made and the screens
 * registered, and the claim on the single instance decides whether this process goes on. Only a
 * process that keeps running builds the delegate and the window, then listens for later starts.
 */
#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QStringList>

#include "app/app_delegate.h"
#include "app/command_line.h"
#include "app/single_instance.h"
#include "app/translations.h"
#include "app/window_icon.h"
#include "platform/imaging/codec_qt.h"
#include "platform/memory/large_allocations.h"
#include "platform/system/delivery_agent.h"

namespace {

QStringList argumentsAfterProgram(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

int print(std::FILE* stream, const QString& text, int status) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using drawlume::CommandLine;
  // A value here is the exit status of a finished run as the delivery agent; an empty one lets the
  // normal start go on.
  if (auto status = drawlume::system::runDeliveryAgentIfAsked(argc, argv)) return *status;
  // Help, the version and wrong options need no display: answered before the application
  // connects to one.
  const CommandLine line = drawlume::parseCommandLine(argumentsAfterProgram(argc, argv));
  if (line.action == CommandLine::Action::Help) return print(stdout, drawlume::usageText(), 0);
  if (line.action == CommandLine::Action::Version) return print(stdout, drawlume::versionText(), 0);
  // The message goes to stderr with status 2, so a script can tell a refusal from the answers
  // above, which return 0. The error text carries no newline of its own.
  if (line.action == CommandLine::Action::Refuse) return print(stderr, line.error + u'\n', 2);
  drawlume::backLargePicturesWithHugePages();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Drawlume"));
  QApplication::setOrganizationName(QStringLiteral("Drawlume"));
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.drawlume.Drawlume"));
  // X11 window managers take the icon from the window; Wayland's from the desktop entry.
  QApplication::setWindowIcon(drawlume::applicationIcon(QCoreApplication::applicationDirPath()));
  drawlume::installTranslations();
  drawlume::prepareImageIo();
  drawlume::registerScreens();

  drawlume::SingleInstance instance(QDBusConnection::sessionBus(),
                                    drawlume::SingleInstance::standardLockFile());
  const drawlume::InstanceRole role = instance.claim(line.photos);
  // The photos went along with the claim, so this process ends before any window is made.
  if (role == drawlume::InstanceRole::HandedOver) return 0;

  // Declared after the application and the instance, so it is destroyed, with its window, before
  // either of them; Qt widgets must not outlive the QApplication.
  drawlume::AppDelegate delegate;
  // Set before the event loop runs, so the life-cycle handlers find the right value.
  delegate.looksAfterReminders = role == drawlume::InstanceRole::First;
  delegate.willFinishLaunching();
  delegate.didFinishLaunching(line.photos);
  delegate.serveLaterStarts(instance);
  return QApplication::exec();
}
