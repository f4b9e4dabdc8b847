/*
 * Decides whether opening another photo would discard an unsaved picture, and puts the question to
 * the user, with the action to run attached to the accepting button alone.
 */
#include "editor/replace_question.h"

#include <utility>

#include <QCoreApplication>

#include "platform/ui/message_dialog.h"

namespace drawlume {

namespace {

QString text(const char* english) {
  return QCoreApplication::translate("ReplaceQuestion", english);
}

}  // namespace

bool resultWouldBeLost(const ImagePtr& shown, const ImagePtr& photo, const ImagePtr& saved) {
  // Pointers are compared, not pixels: a result that looks the same as the saved picture but is
  // another image object still counts as unsaved. With nothing shown there is nothing to lose.
  return shown && shown != photo && shown != saved;
}

void askBeforeReplacing(QWidget* presenter, std::function<void()> open) {
  ui::showDialog(presenter,
                 {.title = text(kReplaceTitle),
                  .message = text(kReplaceMessage),
                  .richText = false,
                  .buttons = {{.text = text(kReplaceOpenButton),
                               .role = QMessageBox::AcceptRole,
                               .handler = std::move(open)},
                              {.text = text(kReplaceCancelButton),
                               .role = QMessageBox::RejectRole,
                               .handler = {}}}});
}

}  // namespace drawlume
