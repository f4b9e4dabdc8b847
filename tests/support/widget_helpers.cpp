/*
 * Looks up and closes top-level widgets through QApplication's own list, so callers need no
 * pointers to them. Waiting for a box repeats the immediate lookup until it finds one or time runs
 * out.
 */
#include "tests/support/widget_helpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace drawlume::testing {

QList<QMessageBox*> shownMessageBoxes(const QString& title) {
  QList<QMessageBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible() && box->windowTitle() == title) boxes << box;
  }
  return boxes;
}

QMessageBox* waitForMessageBox(const QString& title) {
  QMessageBox* found = nullptr;
  // qWaitFor processes events between tries, which lets a box opened by a queued event or timer
  // appear.
  const bool shown = QTest::qWaitFor([&] {
    const auto boxes = shownMessageBoxes(title);
    found = boxes.isEmpty() ? nullptr : boxes.front();
    return found != nullptr;
  });
  return shown ? found : nullptr;
}

void closeAllWindows() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    widget->close();
    // Dialogs and menus belong to no test; windows a test made are the test's to delete.
    if (widget->inherits("QDialog") || widget->inherits("QMenu")) widget->deleteLater();
  }
  // deleteLater only posts an event, and processEvents does not deliver that kind, so the
  // deletions are forced here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace drawlume::testing
