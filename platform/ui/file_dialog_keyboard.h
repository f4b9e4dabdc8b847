#pragma once

class QFileDialog;

namespace drawlume::ui {

// Gives the keyboard back to the window beneath whenever `dialog` closes, however the file was
// chosen. Enter on a typed name closes the dialog while its list of name completions may still be
// open: left open, the list stays on screen and, as the open popup, takes every key; and without
// a window manager to do it, no window would be active for the shortcuts.
void handBackKeyboardOnClose(QFileDialog& dialog);

}  // namespace drawlume::ui
