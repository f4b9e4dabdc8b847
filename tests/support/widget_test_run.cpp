/*
 * Prepares the environment before creating the QApplication, which picks its platform plugin on
 * construction, and then hands over to GoogleTest.
 */
#include "tests/support/widget_test_run.h"

#include <cstdlib>

#include <QApplication>
#include <QFont>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "tests/support/temporary_folder.h"

namespace drawlume::testing {

int runWidgetTests(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Declared before the application and so destroyed after it: the folder outlasts everything the
  // application does on shutdown.
  const TemporaryFolder home;
  setenv("HOME", home.path().c_str(), 1);
  // An inherited XDG_CONFIG_HOME, for example, would take precedence over the new HOME.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                               "XDG_PICTURES_DIR", "XDG_DOCUMENTS_DIR"}) {
    unsetenv(variable);
  }
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace drawlume::testing
