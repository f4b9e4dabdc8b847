#include "platform/ui/lifecycle.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/widget_helpers.h"

namespace drawlume::ui {
namespace {

TEST(Lifecycle, MinimisingAndRestoringTheWindowIsBackgroundAndForeground) {
  QWidget window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Lifecycle& lifecycle = Lifecycle::instance();
  lifecycle.watchMainWindow(&window);
  QSignalSpy background(&lifecycle, &Lifecycle::didEnterBackground);
  QSignalSpy foreground(&lifecycle, &Lifecycle::willEnterForeground);

  window.showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return background.count() == 1; }));
  EXPECT_TRUE(lifecycle.inBackground());
  window.showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return foreground.count() == 1; }));
  EXPECT_FALSE(lifecycle.inBackground());

  window.hide();
  EXPECT_EQ(background.count(), 2);
  window.show();
  EXPECT_EQ(foreground.count(), 2);
  lifecycle.watchMainWindow(nullptr);
  testing::closeAllWindows();
}

TEST(Lifecycle, ApplicationStateGivesActiveAndResignActiveOncePerChange) {
  Lifecycle& lifecycle = Lifecycle::instance();
  QSignalSpy active(&lifecycle, &Lifecycle::didBecomeActive);
  QSignalSpy resign(&lifecycle, &Lifecycle::willResignActive);
  QWidget window;
  window.show();
  window.activateWindow();
  if (!QTest::qWaitFor([&] { return active.count() >= 1; })) {
    GTEST_SKIP() << "this display reports no application activation";
  }
  const int activations = static_cast<int>(active.count());
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);  // no change: nothing emitted
  EXPECT_EQ(active.count(), activations);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(resign.count(), 1);
  testing::closeAllWindows();
}

}  // namespace
}  // namespace drawlume::ui
