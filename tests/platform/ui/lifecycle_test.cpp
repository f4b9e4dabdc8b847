/*
 * Drives the one shared Lifecycle object through window changes, hand-emitted application states
 * and a real quit, counting its signals with spies. All three tests use the same instance, so the
 * state one leaves behind is where the next begins. Each test therefore makes its own spies and
 * counts only what happens after that.
 */
#include "platform/ui/lifecycle.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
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
  // Checked without waiting, so hiding and showing must send their signals before the call
  // returns, unlike minimising, which needs the window system's answer.
  EXPECT_EQ(background.count(), 2);
  window.show();
  EXPECT_EQ(foreground.count(), 2);
  // The window is a local and the instance outlives it, so it is released before it is destroyed.
  lifecycle.watchMainWindow(nullptr);
  testing::closeAllWindows();
}

TEST(Lifecycle, ApplicationStateGivesActiveAndResignActiveOncePerChange) {
  Lifecycle& lifecycle = Lifecycle::instance();
  QSignalSpy active(&lifecycle, &Lifecycle::didBecomeActive);
  QSignalSpy resign(&lifecycle, &Lifecycle::willResignActive);
  // The states the platform reports, in a row; a repeated state is no change.
  for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive,
                                     Qt::ApplicationActive, Qt::ApplicationHidden,
                                     Qt::ApplicationSuspended, Qt::ApplicationActive}) {
    emit qGuiApp->applicationStateChanged(state);
  }
  EXPECT_EQ(active.count(), 2);
  // Active to Hidden resigns once and Suspended adds nothing. The leading Inactive adds a second
  // only if the instance was active when the test began, which depends on earlier tests.
  EXPECT_GE(resign.count(), 1);
  EXPECT_LE(resign.count(), 2);
}

TEST(Lifecycle, QuittingWhileActiveResignsActiveOnce) {
  Lifecycle& lifecycle = Lifecycle::instance();
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  QSignalSpy resign(&lifecycle, &Lifecycle::willResignActive);
  // The zero timer fires once exec runs its loop; quitting before that would have no effect.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  EXPECT_EQ(resign.count(), 1);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(resign.count(), 1);
}

}  // namespace
}  // namespace drawlume::ui
