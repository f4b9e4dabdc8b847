/*
 * Builds message boxes from a DialogContent and opens them without blocking the caller. The public
 * functions queue their work with runOnMain and meet in openDialog, which sets the texts, adds the
 * buttons and then either opens the box or ties it to its window. Answers come back only through
 * the button handlers, and each box deletes itself when closed.
 */
#include "platform/ui/message_dialog.h"

#include <utility>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "platform/ui/dispatch.h"
#include "platform/ui/window_hold.h"

namespace drawlume::ui {

namespace {

// The title heads the body as well as the window, so it shows also where no window manager draws
// a title bar; the message is the informative text, in the format the content names.
// With `closedWithWindow` the dialog leaves its window closable (holdWindowWhileDialogShows).
void openDialog(QWidget* parent, const DialogContent& content,
                const std::function<void()>& closedWithWindow = {}) {
  auto* box = new QMessageBox(parent ? parent->window() : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  box->setWindowTitle(content.title);
  box->setTextFormat(Qt::PlainText);
  box->setText(content.title);
  box->setInformativeText(content.message);
  // These are the object names Qt gives its own labels. If a label is not found under its name,
  // the dialog still works, only without this styling.
  if (auto* title = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
  }
  if (auto* body = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
    body->setTextFormat(content.richText ? Qt::RichText : Qt::PlainText);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  for (const DialogButton& button : content.buttons) {
    QAbstractButton* added = box->addButton(button.text, button.role);
    // With the box as context, the connection ends when the box is deleted.
    if (button.handler) QObject::connect(added, &QAbstractButton::clicked, box, button.handler);
  }
  // Holding needs a window to hold. Without a parent the question opens as an ordinary dialog and
  // closedWithWindow is not used.
  if (parent && closedWithWindow) {
    holdWindowWhileDialogShows(parent->window(), box, closedWithWindow);
    box->show();
    return;
  }
  box->open();
}

}  // namespace

void showDialog(QWidget* presenter, DialogContent content) {
  // The presenter may be destroyed before the queued call runs; the QPointer then reads as null
  // instead of dangling. The content is moved in, so nothing refers to the caller's variables.
  runOnMain([presenter = QPointer<QWidget>(presenter), wanted = presenter != nullptr,
             content = std::move(content)] {
    if (wanted && !presenter) {
      openDialog(nullptr, content);
      return;
    }
    openDialog(presenter.data(), content);
  });
}

void showQuestionOverClosableWindow(QWidget* presenter, DialogContent content,
                                    std::function<void()> closedWithWindow) {
  runOnMain([presenter = QPointer<QWidget>(presenter), content = std::move(content),
             closedWithWindow = std::move(closedWithWindow)] {
    openDialog(presenter.data(), content, closedWithWindow);
  });
}

void showAlert(QWidget* presenter, const QString& message) {
  showDialog(presenter, {.title = QCoreApplication::translate("MessageAlert", kAlertTitle),
                         .message = message,
                         .richText = false,
                         .buttons = {{.text = QCoreApplication::translate("MessageAlert", kAlertButton), .role = QMessageBox::RejectRole, .handler = {}}}});
}

}  // namespace drawlume::ui
