#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace drawlume::ui {

// The application's life-cycle events, one object for the whole process. Active and resign-active
// follow the application state (quitting while active resigns active); foreground and background
// follow the main window: minimised or hidden is the background, restored or shown again is the
// foreground. Every signal is emitted on the main thread; observers connect to the one instance.
class Lifecycle : public QObject {
  Q_OBJECT

 public:
  static Lifecycle& instance();

  // The window whose state decides foreground and background; replaces any earlier one.
  void watchMainWindow(QWidget* window);

  bool inBackground() const { return background_; }

 signals:
  void willEnterForeground();
  void didEnterBackground();
  void didBecomeActive();
  void willResignActive();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Lifecycle();
  void applicationStateChanged(Qt::ApplicationState state);
  void setBackground(bool background);

  QPointer<QWidget> window_;
  bool background_ = false;
  bool active_ = false;
};

}  // namespace drawlume::ui
