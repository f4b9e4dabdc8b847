/*
 * Drives the editor window by running the Qt event loop on the calling thread until a condition
 * holds. Opening a photo yields the editor on which taps and version choices then act. Both of
 * these start watching loaderHidden before they trigger work, then repaint the preview at once.
 */
#include "bench/editor/window_driver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include "app/main_window.h"
#include "editor/editor_view_controller.h"
#include "platform/ui/image_view.h"
#include "platform/ui/segmented_control.h"

namespace drawlume::bench {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero timeout.
    if (clock.elapsed() > timeout.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

EditorViewController* openAndWait(MainWindow& window, const QString& photo) {
  EditorViewController* editor = nullptr;
  const QMetaObject::Connection opened = QObject::connect(
      &window, &MainWindow::editorOpened, [&editor](EditorViewController* shown) { editor = shown; });
  window.openPhotoFile(photo);
  const bool shown = waitUntil([&] { return editor != nullptr; });
  // The lambda writes to a local variable, so the connection must end before this function
  // returns, on timeout too.
  QObject::disconnect(opened);
  if (!shown) return nullptr;
  if (!editor || !waitUntil([&] { return editor->session().workingCopy()->load() != nullptr; })) return nullptr;
  return editor;
}

namespace {

bool waitForResult(EditorViewController& editor, QSignalSpy& hidden) {
  if (!waitUntil([&] { return hidden.count() > 0; })) return false;
  editor.imagePreviewView->repaint();
  return true;
}

}  // namespace

bool tapAndWait(EditorViewController& editor, int segment, int row) {
  if (editor.segmentStyleOptions->selectedSegmentIndex() != segment) {
    editor.segmentStyleOptions->setSelectedSegmentIndex(segment);
    editor.segmentOptionChanged();
  }
  // Created after the tab switch, so a loaderHidden emitted during that switch is not counted as
  // this row's result.
  QSignalSpy hidden(&editor, &EditorViewController::loaderHidden);
  editor.didSelectItem(row);
  return waitForResult(editor, hidden);
}

bool chooseVersionAndWait(EditorViewController& editor, int segment) {
  QSignalSpy hidden(&editor, &EditorViewController::loaderHidden);
  editor.versionControl->findChild<QAbstractButton*>(QStringLiteral("segment%1").arg(segment))->click();
  return waitForResult(editor, hidden);
}

}  // namespace drawlume::bench
