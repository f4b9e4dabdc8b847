#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace drawlume {

// The base of the full-screen screens. A screen loads once, before it is first shown, and appears
// every time it is shown; it asks to be dismissed by a signal and never reaches into the window
// that holds it.
class BaseViewController : public QWidget {
  Q_OBJECT

 public:
  explicit BaseViewController(QWidget* parent = nullptr);

  // Runs viewDidLoad the first time; later calls do nothing.
  void loadViewIfNeeded();
  bool isViewLoaded() const { return loaded_; }

  // The message alert of every screen (title "Alert", one "Ok" button), queued to the main thread;
  // callable from any thread.
  void showAlert(const QString& message);

  // Shows `screen` full screen over this one (the screen stack takes it), in place of any screen
  // it presented before.
  void presentScreen(BaseViewController* screen);
  // Dismisses the screen this one presented, if it is still shown.
  void dismissPresentedScreen();
  BaseViewController* presentedScreen() const { return presented_; }

 signals:
  // The screen is done; the screen stack removes it.
  void dismissRequested();
  // Asks the screen stack to show `screen` over this one.
  void presentRequested(BaseViewController* screen);

 protected:
  virtual void viewDidLoad() {}
  virtual void viewDidAppear() {}
  void showEvent(QShowEvent* event) override;

 private:
  bool loaded_ = false;
  QPointer<BaseViewController> presented_;
};

}  // namespace drawlume
