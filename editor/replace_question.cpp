#include "editor/replace_question.h"

#include <utility>

#include "platform/ui/message_dialog.h"

namespace drawlume {

bool resultWouldBeLost(const ImagePtr& shown, const ImagePtr& photo, const ImagePtr& saved) {
  return shown && shown != photo && shown != saved;
}

void askBeforeReplacing(QWidget* presenter, std::function<void()> open) {
  ui::showDialog(presenter,
                 {.title = kReplaceTitle,
                  .message = kReplaceMessage,
                  .richText = false,
                  .buttons = {{.text = kReplaceOpenButton,
                               .role = QMessageBox::AcceptRole,
                               .handler = std::move(open)},
                              {.text = kReplaceCancelButton,
                               .role = QMessageBox::RejectRole,
                               .handler = {}}}});
}

}  // namespace drawlume
