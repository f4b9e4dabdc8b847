#pragma once

namespace drawlume {

class EditorViewController;

// The editor's keys, active while it or one of its controls has the focus: Escape closes it,
// Save and Copy act on the preview, Ctrl+Z and Ctrl+Shift+Z undo and redo, and Ctrl with plus,
// equals, minus, 0 and 1 zoom in, out, to fit and to 100 %.
void addEditorShortcuts(EditorViewController& editor);

}  // namespace drawlume
