#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace drawlume::ui {

// Holds back the user's input to `window` while `dialog` shows over it, as a window-modal dialog
// does, but leaves the window closable: a modal dialog makes Qt drop the desktop's close request
// for the window it blocks. Closing the window (its close button, Alt+F4, the session ending)
// closes the dialog with it, unanswered, and runs `closedWithWindow`; closing the dialog closes
// the window. A click on the window brings the dialog to the front. Ends when the dialog is gone;
// `dialog` is made non-modal.
void holdWindowWhileDialogShows(QWidget* window, QDialog* dialog,
                                std::function<void()> closedWithWindow);

}  // namespace drawlume::ui
