// The main of test programs that reach the session bus: a private bus of their own with nothing
// on it, then as the widget tests' main (offscreen, a fresh home folder, one font). Started with
// the delivery agent's option it is the agent instead, in the home folder of the test that
// started it, so tests run the real agent mode.
#include <cstdlib>

#include <QApplication>
#include <QFont>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "platform/system/delivery_agent.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/temporary_folder.h"

int main(int argc, char** argv) {
  drawlume::testing::runOnPrivateSessionBus(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  if (auto status = drawlume::system::runDeliveryAgentIfAsked(argc, argv)) return *status;

  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const drawlume::testing::TemporaryFolder home;
  setenv("HOME", home.path().c_str(), 1);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                               "XDG_PICTURES_DIR", "XDG_DOCUMENTS_DIR"}) {
    unsetenv(variable);
  }
  QApplication application(argc, argv);
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
