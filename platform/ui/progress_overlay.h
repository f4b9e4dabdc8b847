#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTimer;

namespace drawlume::ui {

// A translucent layer over its host widget with a spinner and a status text. While shown it lies
// above everything else in the host, takes the keyboard focus and swallows mouse and key input, so
// nothing beneath can be used. Show and dismiss are queued to the main thread and take effect in
// the order they were asked for, from whichever thread. A cancellable overlay also has a Cancel
// button, and each showing may fill a progress bar under the text.
class ProgressOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressOverlay(QWidget* host);

  void showStatus(const QString& text);
  void dismiss();
  // Offers the Cancel button from the next showing on.
  void setCancellable(bool cancellable) { cancellable_ = cancellable; }
  // Fills the bar to done / total; a showing starts without a bar. Main thread only.
  void setProgress(int done, int total);

  bool isShowing() const { return isVisible(); }
  QString statusText() const { return text_; }
  // Finished parts out of the total, or -1 while no bar shows.
  double progress() const { return total_ > 0 ? static_cast<double>(done_) / total_ : -1.0; }

 signals:
  // The user pressed the Cancel button.
  void cancelRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void present(const QString& text);
  void withdraw();
  // Where the panel, its spinner, text, bar and button lie for the current text.
  struct Layout {
    QRect panel, spinner, text, bar, button;
  };
  Layout layoutPanel() const;

  QString text_;
  bool cancellable_ = false;
  int done_ = 0;
  int total_ = 0;
  QPushButton* cancel_;
  QTimer* spin_;
  int angle_ = 0;
  QRect spinnerRect_;
};

}  // namespace drawlume::ui
