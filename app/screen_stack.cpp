/*
 * Pushes and removes pages while keeping keyboard focus on the visible one, and announces the new
 * top after each change. Screens drive this themselves through their dismiss and present signals,
 * which are connected when they are pushed.
 */
#include "app/screen_stack.h"

#include <QPointer>

namespace drawlume {

ScreenStack::ScreenStack(QWidget* parent) : QStackedWidget(parent) {}

void ScreenStack::present(BaseViewController* screen) {
  screen->loadViewIfNeeded();
  addWidget(screen);
  connect(screen, &BaseViewController::dismissRequested, this,
          [this, screen = QPointer(screen)] {
            if (screen) dismiss(screen);
          });
  connect(screen, &BaseViewController::presentRequested, this, &ScreenStack::present);
  setCurrentWidget(screen);
  screen->setFocus(Qt::OtherFocusReason);
  emit topScreenChanged(screen);
}

void ScreenStack::dismiss(BaseViewController* screen) {
  const int at = indexOf(screen);
  if (at < 0) return;
  // Going from the top down keeps the lower indexes valid while pages are removed.
  for (int i = count() - 1; i >= at; --i) {
    QWidget* page = widget(i);
    removeWidget(page);
    page->hide();
    // Deletion waits for the event loop because the request may come from a signal this very page
    // is still emitting.
    page->deleteLater();
  }
  if (QWidget* below = currentWidget()) below->setFocus(Qt::OtherFocusReason);
  emit topScreenChanged(topScreen());
}

BaseViewController* ScreenStack::topScreen() const {
  return qobject_cast<BaseViewController*>(currentWidget());
}

}  // namespace drawlume
