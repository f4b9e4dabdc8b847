#include "platform/ui/window_hold.h"

#include <utility>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace drawlume::ui {

namespace {

bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Lives as the dialog's child, filtering the application's events while the dialog exists. It
// sees events sent while the window or the dialog is being destroyed too (children removed), so
// both are held as plain objects and taken as widgets only for the events that concern them.
class WindowHold final : public QObject {
 public:
  WindowHold(QWidget* window, QDialog* dialog, std::function<void()> closedWithWindow)
      : QObject(dialog),
        window_(window),
        dialog_(dialog),
        closedWithWindow_(std::move(closedWithWindow)) {
    dialog->setWindowModality(Qt::NonModal);
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Close && !isUserInput(type)) return false;
    if (window_.isNull() || dialog_.isNull()) return false;
    auto* window = static_cast<QWidget*>(window_.data());
    auto* dialog = static_cast<QDialog*>(dialog_.data());
    if (watched == window && type == QEvent::Close) {
      // The window goes: the dialog goes with it, and none of its buttons' work is done.
      dialog->hide();
      dialog->deleteLater();
      if (closedWithWindow_) closedWithWindow_();
      return false;
    }
    if (watched == dialog && type == QEvent::Close && event->spontaneous()) {
      window->close();
      return true;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window || !isUserInput(type)) return false;
    if (type == QEvent::MouseButtonPress) {
      dialog->raise();
      dialog->activateWindow();
    }
    // Accepted, a shortcut override also keeps the window's shortcuts from firing.
    event->accept();
    return true;
  }

 private:
  QPointer<QObject> window_;
  QPointer<QObject> dialog_;
  std::function<void()> closedWithWindow_;
};

}  // namespace

void holdWindowWhileDialogShows(QWidget* window, QDialog* dialog,
                                std::function<void()> closedWithWindow) {
  new WindowHold(window, dialog, std::move(closedWithWindow));
}

}  // namespace drawlume::ui
