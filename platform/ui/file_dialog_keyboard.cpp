/*
 * When a file dialog finishes, accepted or cancelled, hides its completers' popups and activates
 * the window of its parent, so that typing goes there again.
 */
#include "platform/ui/file_dialog_keyboard.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

namespace drawlume::ui {

void handBackKeyboardOnClose(QFileDialog& dialog) {
  QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
    for (const QCompleter* completer : dialog.findChildren<QCompleter*>()) {
      if (QAbstractItemView* list = completer->popup()) list->hide();
    }
    if (QWidget* owner = dialog.parentWidget()) owner->window()->activateWindow();
  });
}

}  // namespace drawlume::ui
