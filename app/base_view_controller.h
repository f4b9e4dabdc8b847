#pragma once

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

 signals:
  // The screen is done; the screen stack removes it.
  void dismissRequested();

 protected:
  virtual void viewDidLoad() {}
  virtual void viewDidAppear() {}
  void showEvent(QShowEvent* event) override;

 private:
  bool loaded_ = false;
};

}  // namespace drawlume
