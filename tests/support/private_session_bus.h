#pragma once

namespace drawlume::testing {

// Runs this test program again inside `dbus-run-session` unless it already runs on a private
// session bus of its own, so tests reach neither the user's session bus nor its notification
// service. Call first thing in main; returns only on the private bus.
void runOnPrivateSessionBus(int argc, char** argv);

}  // namespace drawlume::testing
