// The main of test programs that reach the session bus: a private bus of their own with nothing
// on it, then as every widget test. Started with the delivery agent's option it is the agent
// instead, in the home folder of the test that started it, so tests run the real agent mode.
#include <QStandardPaths>

#include "platform/system/delivery_agent.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/widget_test_run.h"

int main(int argc, char** argv) {
  drawlume::testing::runOnPrivateSessionBus(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  if (auto status = drawlume::system::runDeliveryAgentIfAsked(argc, argv)) return *status;
  return drawlume::testing::runWidgetTests(argc, argv);
}
