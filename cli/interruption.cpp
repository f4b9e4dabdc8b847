#include "cli/interruption.h"

#include <csignal>

#include "platform/imaging/temporary_file_registry.h"

namespace drawlume::cli {

namespace {

// The action was reset to the default on entry and the signal is blocked while this runs, so the
// signal raised again ends the program as soon as the handler returns.
void removeAndEnd(int signal) {
  removeTemporaryFiles();
  std::raise(signal);
}

}  // namespace

void removeTemporaryFilesWhenInterrupted() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace drawlume::cli
