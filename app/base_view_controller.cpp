/*
 * Turns show events into one viewDidLoad followed by a viewDidAppear for each showing, and passes
 * requests to present or dismiss a screen on as signals.
 */
#include "app/base_view_controller.h"

#include <QShowEvent>

#include "platform/ui/message_dialog.h"

namespace drawlume {

BaseViewController::BaseViewController(QWidget* parent) : QWidget(parent) {}

void BaseViewController::loadViewIfNeeded() {
  if (loaded_) return;
  // Set before the call, so a viewDidLoad that leads back here does not load twice.
  loaded_ = true;
  viewDidLoad();
}

void BaseViewController::showAlert(const QString& message) { ui::showAlert(this, message); }

void BaseViewController::presentScreen(BaseViewController* screen) {
  // Must come before presented_ is overwritten, or the earlier screen could no longer be asked to
  // leave.
  dismissPresentedScreen();
  presented_ = screen;
  emit presentRequested(screen);
}

void BaseViewController::dismissPresentedScreen() {
  if (presented_) emit presented_->dismissRequested();
}

void BaseViewController::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window restored from the taskbar shows its pages again without the screen reappearing.
  if (event->spontaneous()) return;
  loadViewIfNeeded();
  viewDidAppear();
}

}  // namespace drawlume
