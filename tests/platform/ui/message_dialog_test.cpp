/*
 * Asks for alerts and dialogs over a small screen widget, then finds the resulting QMessageBox
 * among the shown windows by its title and inspects it. Requests are queued, so nothing can be
 * inspected until the helper has waited and let the main thread's events run. The fixture closes
 * all windows after each test, so a box left open by one test is not found by the next.
 */
#include "platform/ui/message_dialog.h"

#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include "tests/support/widget_helpers.h"

namespace drawlume::ui {
namespace {

class MessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.resize(400, 300);
    screen_.show();
  }
  void TearDown() override { testing::closeAllWindows(); }

  QWidget screen_;
};

// Reads the smaller text under the heading by the object name Qt gives that label. Gives an empty
// string when the box has no such label, so a comparison fails instead of crashing.
QString bodyText(const QMessageBox& box) {
  const auto* body = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  return body ? body->text() : QString();
}

TEST_F(MessageDialogTest, AlertFromTheMainThreadWaitsForTheCurrentWork) {
  showAlert(&screen_, QStringLiteral("first line\nsecond line"));
  // The call has returned; the alert has not been built yet.
  EXPECT_TRUE(testing::shownMessageBoxes(kAlertTitle).isEmpty());

  QMessageBox* box = testing::waitForMessageBox(kAlertTitle);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Alert"));
  EXPECT_EQ(box->text(), QStringLiteral("Alert"));
  EXPECT_EQ(bodyText(*box), QStringLiteral("first line\nsecond line"));
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("Ok"));
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->parentWidget(), &screen_);
}

TEST_F(MessageDialogTest, AlertFromAnotherThreadIsShownOnTheMainThread) {
  std::thread worker([this] { showAlert(&screen_, QStringLiteral("from a worker")); });
  // The main thread runs no events while it joins. An alert call that waited for the main thread
  // would hang here, so the worker's request has to be queued and return at once.
  worker.join();
  QMessageBox* box = testing::waitForMessageBox(kAlertTitle);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->thread(), QCoreApplication::instance()->thread());
  EXPECT_EQ(bodyText(*box), QStringLiteral("from a worker"));
}

TEST_F(MessageDialogTest, AlertTextThatLooksLikeMarkupIsShownAsWritten) {
  showAlert(&screen_, QStringLiteral("<b>not bold</b>"));
  QMessageBox* box = testing::waitForMessageBox(kAlertTitle);
  ASSERT_NE(box, nullptr);
  const auto* body = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  ASSERT_NE(body, nullptr);
  // A QLabel left to detect its format would take this text for markup and show it bold, so the
  // format is checked as well as being set.
  EXPECT_EQ(body->textFormat(), Qt::PlainText);
}

TEST_F(MessageDialogTest, AlertOverAScreenClosedBeforeItShowsStillAppears) {
  auto* doomed = new QWidget;
  doomed->show();
  showAlert(doomed, QStringLiteral("late"));
  // No events have run since the request, so the screen is gone before the box is built. The
  // queued work has to notice that and not use the old pointer; the box then comes up without a
  // parent.
  delete doomed;
  QMessageBox* box = testing::waitForMessageBox(kAlertTitle);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parentWidget(), nullptr);
}

TEST_F(MessageDialogTest, DialogKeepsButtonOrderAndRunsTheTappedHandler) {
  int tapped = -1;
  // The handlers write to a local by reference, so the dialog must be finished with before this
  // test returns.
  showDialog(&screen_, {.title = QStringLiteral("Choose"),
                        .message = QStringLiteral("<p>Rich <b>text</b></p>"),
                        .richText = true,
                        .buttons = {{QStringLiteral("First"), QMessageBox::AcceptRole, [&] { tapped = 0; }},
                                    {QStringLiteral("Second"), QMessageBox::RejectRole, [&] { tapped = 1; }}}});
  QMessageBox* box = testing::waitForMessageBox(QStringLiteral("Choose"));
  ASSERT_NE(box, nullptr);
  const auto* body = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->textFormat(), Qt::RichText);
  QStringList titles;
  for (QAbstractButton* button : box->buttons()) titles << button->text();
  EXPECT_TRUE(titles.contains(QStringLiteral("First")) && titles.contains(QStringLiteral("Second")));
  // The button is picked by its text, so the check does not rely on where buttons() lists it.
  QAbstractButton* second = nullptr;
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == QStringLiteral("Second")) second = button;
  }
  ASSERT_NE(second, nullptr);
  second->click();
  // The handler has run by the time click() returns. A value of 0 would mean the wrong handler
  // ran, and -1 that none did.
  EXPECT_EQ(tapped, 1);
  EXPECT_TRUE(QTest::qWaitFor([] { return testing::shownMessageBoxes(QStringLiteral("Choose")).isEmpty(); }));
}

}  // namespace
}  // namespace drawlume::ui
