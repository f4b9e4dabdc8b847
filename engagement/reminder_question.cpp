/*
 * Shows the reminder question over a suitable window of the application and passes the button
 * pressed to the caller's function as true or false.
 */
#include "engagement/reminder_question.h"

#include <memory>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "platform/ui/message_dialog.h"

namespace drawlume {

namespace {

// The window the question belongs to: the active one, else the first shown.
QWidget* questionWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Message boxes are passed over in this search, so the question is not attached to another
    // alert. With no visible window left, the result is null.
    if (widget->isVisible() && widget->isWindow() && !widget->inherits("QMessageBox")) {
      return widget;
    }
  }
  return nullptr;
}

}  // namespace

void askToSendReminders(std::function<void(bool allowed)> answer) {
  // Both button handlers share this one function object. It must not be empty, because calling an
  // empty std::function throws std::bad_function_call.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(answer));
  ui::showQuestionOverClosableWindow(
      questionWindow(),
      {.title = QCoreApplication::translate("ReminderQuestion",
                                            "Drawlume would like to send you reminders"),
       .message = QCoreApplication::translate(
           "ReminderQuestion",
           "Now and then, while Drawlume is closed, a reminder on your desktop. You can change "
           "this in Settings."),
       .richText = false,
       .buttons = {{.text = QCoreApplication::translate("ReminderQuestion", "Don't Allow"),
                    .role = QMessageBox::RejectRole,
                    .handler = [shared] { (*shared)(false); }},
                   {.text = QCoreApplication::translate("ReminderQuestion", "Allow"),
                    .role = QMessageBox::AcceptRole,
                    .handler = [shared] { (*shared)(true); }}}},
      [] {});
}

}  // namespace drawlume
