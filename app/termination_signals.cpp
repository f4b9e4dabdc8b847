/*
 * Carries a signal from its handler to the event loop through a pipe: the handler writes a byte, a
 * notifier sees it and quits the application.
 */
#include "app/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace drawlume {

namespace {

// Written by the handler, on whichever thread the signal arrives; read by the main thread.
int wakeFds[2] = {-1, -1};

// Does nothing but write, since few calls are allowed inside a signal handler.
void wakeMainThread(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeFds[1], &byte, 1);
}

}  // namespace

void quitOnTerminationSignals() {
  // An open pipe marks an earlier call. If none can be created, the signals keep their previous
  // handling.
  if (wakeFds[0] >= 0 || ::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier =
      new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char drained[16];
    // The read end does not block, so the loop ends once the pipe is empty.
    while (::read(wakeFds[0], drained, sizeof drained) > 0) {
    }
    QCoreApplication::quit();
  });
  struct sigaction action {};
  action.sa_handler = wakeMainThread;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

}  // namespace drawlume
