#pragma once

#include <functional>
#include <vector>

#include <QMessageBox>
#include <QString>

class QWidget;

namespace drawlume::ui {

// One button of a message dialog; any button closes the dialog, after which `handler` runs.
struct DialogButton {
  QString text;
  QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
  std::function<void()> handler;
};

// What a message dialog shows. `message` is rich text when `richText` is set (left aligned), plain
// text otherwise, shown exactly as given, line breaks included.
struct DialogContent {
  QString title;
  QString message;
  bool richText = false;
  std::vector<DialogButton> buttons;
};

// Opens the dialog window-modal over `presenter`'s window (application-modal when `presenter` is
// null) on the main thread, queued like every presentation, and returns at once. A presenter that
// is gone by then leaves the dialog without a parent rather than failing.
void showDialog(QWidget* presenter, DialogContent content);

// As showDialog, for a question that must be answered before `presenter`'s window can be used,
// without keeping the window from being closed: the window's input is held back meanwhile, but
// closing the window closes the dialog unanswered and runs `closedWithWindow`, and closing the
// dialog closes the window.
void showQuestionOverClosableWindow(QWidget* presenter, DialogContent content,
                                    std::function<void()> closedWithWindow);

// The message alert of every screen: title "Alert", the message, one "Ok" button that only closes
// it. Callable from any thread; always queued, so the code after the call runs first.
void showAlert(QWidget* presenter, const QString& message);

// In English; translated where shown (context "MessageAlert").
inline constexpr const char* kAlertTitle = QT_TRANSLATE_NOOP("MessageAlert", "Alert");
inline constexpr const char* kAlertButton = QT_TRANSLATE_NOOP("MessageAlert", "Ok");

}  // namespace drawlume::ui
