// The main of the application's tests: a private session bus with nothing on it, then as every
// widget test. The application starts no delivery agent unless a test gives it a stand-in one.
#include "tests/support/private_session_bus.h"
#include "tests/support/widget_test_run.h"

int main(int argc, char** argv) {
  drawlume::testing::runOnPrivateSessionBus(argc, argv);
  return drawlume::testing::runWidgetTests(argc, argv);
}
