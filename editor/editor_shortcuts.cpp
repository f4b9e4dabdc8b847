#include "editor/editor_shortcuts.h"

#include <QKeySequence>
#include <QShortcut>

#include "editor/editor_view_controller.h"
#include "platform/ui/image_view.h"

namespace drawlume {

// Shortcuts reach the screen past the overlay, which only holds the focus: the actions they start
// ignore them while an effect runs, so nothing acts on the picture the effect is replacing.
void addEditorShortcuts(EditorViewController& editor) {
  EditorViewController* const self = &editor;
  const auto addShortcut = [self](const QKeySequence& keys,
                                  void (EditorViewController::*action)()) {
    auto* shortcut = new QShortcut(keys, self);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, self, action);
  };
  addShortcut(QKeySequence(Qt::Key_Escape), &EditorViewController::dimissEditor);
  addShortcut(QKeySequence::Save, &EditorViewController::savePhoto);
  addShortcut(QKeySequence::Copy, &EditorViewController::copyResult);
  addShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &EditorViewController::printResult);
  addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &EditorViewController::undo);
  addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &EditorViewController::redo);
  const auto addZoomShortcut = [self](const QKeySequence& keys, auto zoom) {
    auto* shortcut = new QShortcut(keys, self);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, self, [self, zoom] {
      if (!self->isBusy()) zoom(*self->imagePreviewView, self->imagePreviewView->keyboardAnchor());
    });
  };
  const auto zoomIn = [](ui::ImageView& view, QPointF at) {
    view.zoomBy(ui::ImageView::kZoomStep, at);
  };
  const auto zoomOut = [](ui::ImageView& view, QPointF at) {
    view.zoomBy(1 / ui::ImageView::kZoomStep, at);
  };
  // Ctrl with the plus key, with or without Shift, and with the equals key it shares.
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), zoomIn);
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), zoomIn);
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), zoomIn);
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), zoomOut);
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_0),
                  [](ui::ImageView& view, QPointF) { view.fitToView(); });
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_1),
                  [](ui::ImageView& view, QPointF at) { view.zoomTo(1.0, at); });
}

}  // namespace drawlume
