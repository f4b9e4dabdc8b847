#pragma once

namespace drawlume::testing {

// Runs the program's tests as widget tests: an offscreen display unless one is chosen, a fresh
// home folder so nothing touches the user's Pictures, Documents or settings, and one font.
int runWidgetTests(int argc, char** argv);

}  // namespace drawlume::testing
