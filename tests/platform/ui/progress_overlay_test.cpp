/*
 * Puts a progress overlay on a host widget with a button beneath it and checks what is shown, what
 * can be clicked and where the focus goes. Showing and dismissing are only queued by the calls, so
 * each test runs processEvents before it looks at the result. Progress and the cancel button
 * belong to a showing, which begins with a queued show and ends with a queued dismiss.
 */
#include "platform/ui/progress_overlay.h"

#include <thread>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tests/support/widget_helpers.h"

namespace drawlume::ui {
namespace {

class ProgressOverlayTest : public ::testing::Test {
 protected:
  ProgressOverlayTest() : button_(new QPushButton(QStringLiteral("beneath"), &host_)), overlay_(&host_) {
    auto* column = new QVBoxLayout(&host_);
    column->addWidget(button_);
    host_.resize(300, 200);
    host_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host_));
  }
  void TearDown() override { testing::closeAllWindows(); }

  // Must stay declared before the overlay: members are destroyed in reverse order, so the overlay
  // goes while its host is still alive. The button is a heap child that the host deletes.
  QWidget host_;
  QPushButton* button_;
  ProgressOverlay overlay_;
};

TEST_F(ProgressOverlayTest, ShowAndDismissAreQueuedAndKeepTheirOrder) {
  overlay_.showStatus(QStringLiteral("Applying Effect"));
  EXPECT_FALSE(overlay_.isShowing());  // queued, not yet shown
  QCoreApplication::processEvents();
  EXPECT_TRUE(overlay_.isShowing());
  EXPECT_EQ(overlay_.statusText(), QStringLiteral("Applying Effect"));
  EXPECT_EQ(overlay_.geometry(), host_.rect());

  // Asked from another thread: show, dismiss, show again; the last request wins.
  std::thread worker([this] {
    overlay_.dismiss();
    overlay_.showStatus(QStringLiteral("second"));
  });
  // After the join both requests are waiting and none has run, so the next processEvents handles
  // them in the order they were made. Run the other way round, they would leave the overlay
  // hidden.
  worker.join();
  QCoreApplication::processEvents();
  EXPECT_TRUE(overlay_.isShowing());
  EXPECT_EQ(overlay_.statusText(), QStringLiteral("second"));

  overlay_.dismiss();
  QCoreApplication::processEvents();
  EXPECT_FALSE(overlay_.isShowing());
}

TEST_F(ProgressOverlayTest, OffersCancelWhenCancellableAndFillsItsBarOnlyForThisShowing) {
  overlay_.showStatus(QStringLiteral("plain"));
  QCoreApplication::processEvents();
  // The button exists even while cancelling is not offered, so the same pointer is used again
  // after setCancellable.
  auto* cancel = overlay_.findChild<QPushButton*>(QStringLiteral("overlayCancelButton"));
  ASSERT_NE(cancel, nullptr);
  EXPECT_FALSE(cancel->isVisible());
  // Minus one stands for having no bar, as distinct from a bar at zero.
  EXPECT_EQ(overlay_.progress(), -1.0);
  overlay_.dismiss();

  overlay_.setCancellable(true);
  overlay_.showStatus(QStringLiteral("Applying Effect"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(cancel->isVisible());
  EXPECT_TRUE(overlay_.rect().contains(cancel->geometry()));
  overlay_.setProgress(1, 4);
  // One of four steps is 0.25, which a double holds exactly, so plain equality works. It is read
  // without running events, so setProgress takes effect at once here.
  EXPECT_EQ(overlay_.progress(), 0.25);
  int requests = 0;
  QObject::connect(&overlay_, &ProgressOverlay::cancelRequested, [&] { ++requests; });
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(requests, 1);

  overlay_.dismiss();
  overlay_.showStatus(QStringLiteral("again"));
  // Runs the dismiss and the new show in one go; the old 0.25 must not survive even though the
  // overlay was never seen hidden.
  QCoreApplication::processEvents();
  EXPECT_EQ(overlay_.progress(), -1.0) << "a new showing starts without a bar";
}

TEST_F(ProgressOverlayTest, BlocksClicksAndKeysToWhatLiesBeneath) {
  int clicks = 0;
  QObject::connect(button_, &QPushButton::clicked, [&] { ++clicks; });
  const QPoint middle = button_->geometry().center();

  // The click is sent to the window, so Qt picks the widget under the point as it does for a real
  // mouse. Sent to the button directly, it would pass the overlay by and prove nothing.
  QTest::mouseClick(host_.windowHandle(), Qt::LeftButton, {}, middle);
  ASSERT_EQ(clicks, 1);  // the click reaches the button while no overlay is shown

  overlay_.showStatus(QStringLiteral("busy"));
  QCoreApplication::processEvents();
  QTest::mouseClick(host_.windowHandle(), Qt::LeftButton, {}, middle);
  EXPECT_EQ(clicks, 1);
  // Tab cannot carry the focus to the button beneath, so Space cannot press it.
  QTest::keyClick(host_.windowHandle(), Qt::Key_Tab);
  QTest::keyClick(host_.windowHandle(), Qt::Key_Space);
  EXPECT_EQ(clicks, 1);
  // The focus has to rest on the overlay itself, so that keys end there.
  EXPECT_EQ(host_.focusWidget(), &overlay_);
}

TEST_F(ProgressOverlayTest, FollowsTheHostsSize) {
  overlay_.showStatus(QStringLiteral("busy"));
  QCoreApplication::processEvents();
  host_.resize(500, 420);
  QCoreApplication::processEvents();
  EXPECT_EQ(overlay_.geometry(), host_.rect());
}

}  // namespace
}  // namespace drawlume::ui
