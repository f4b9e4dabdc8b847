/*
 * Replaces the process with dbus-run-session running the same command line. An environment
 * variable survives the exec and makes the second run return to its caller instead of starting yet
 * another bus.
 */
#include "tests/support/private_session_bus.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace drawlume::testing {

namespace {

constexpr const char* kMarker = "DRAWLUME_TEST_PRIVATE_BUS";

}  // namespace

void runOnPrivateSessionBus(int argc, char** argv) {
  const char* marker = std::getenv(kMarker);
  if (marker && std::strcmp(marker, "1") == 0) return;
  setenv(kMarker, "1", 1);
  std::vector<char*> command{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
  for (int i = 0; i < argc; ++i) command.push_back(argv[i]);
  // execvp finds the end of the arguments by this null pointer.
  command.push_back(nullptr);
  execvp(command.front(), command.data());
  std::perror("dbus-run-session (package dbus-daemon)");
  // Reached only if execvp failed, as it does not return on success.
  std::_Exit(127);
}

}  // namespace drawlume::testing
