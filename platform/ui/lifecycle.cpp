/*
 * Turns Qt's application state and the main window's events into four signals, each sent only when
 * its state really changes. Two independent flags hold the last known states: active_ follows the
 * application, background_ the watched window through an event filter.
 */
#include "platform/ui/lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace drawlume::ui {

Lifecycle& Lifecycle::instance() {
  // Parented to nothing and never destroyed before the application: observers may outlive main().
  static Lifecycle* lifecycle = new Lifecycle;
  return *lifecycle;
}

// Reads qGuiApp, so the application object must exist before the first call to instance().
Lifecycle::Lifecycle() : active_(qGuiApp->applicationState() == Qt::ApplicationActive) {
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          &Lifecycle::applicationStateChanged);
  // Quitting leaves the application: Qt reports no state change when the last window goes away.
  connect(qGuiApp, &QCoreApplication::aboutToQuit, this,
          [this] { applicationStateChanged(Qt::ApplicationInactive); });
}

void Lifecycle::watchMainWindow(QWidget* window) {
  // Without this the earlier window would keep sending its events through this filter.
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
}

void Lifecycle::applicationStateChanged(Qt::ApplicationState state) {
  const bool active = state == Qt::ApplicationActive;
  // Quitting while already inactive therefore sends no second willResignActive.
  if (active == active_) return;
  active_ = active;
  if (active) {
    emit didBecomeActive();
  } else {
    emit willResignActive();
  }
}

void Lifecycle::setBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  if (background) {
    emit didEnterBackground();
  } else {
    emit willEnterForeground();
  }
}

bool Lifecycle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    switch (event->type()) {
      case QEvent::WindowStateChange:
        setBackground(window_->isMinimized());
        break;
      case QEvent::Hide:
        setBackground(true);
        break;
      case QEvent::Show:
        // A window can be shown minimised, which still counts as background.
        setBackground(window_->isMinimized());
        break;
      default:
        break;
    }
  }
  // Events are only observed; the window still handles them itself.
  return QObject::eventFilter(watched, event);
}

}  // namespace drawlume::ui
