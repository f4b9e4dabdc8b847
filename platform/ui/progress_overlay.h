#pragma once

#include <QString>
#include <QWidget>

class QTimer;

namespace drawlume::ui {

// A translucent layer over its host widget with a spinner and a status text. While shown it lies
// above everything else in the host, takes the keyboard focus and swallows mouse and key input, so
// nothing beneath can be used. Show and dismiss are queued to the main thread and take effect in
// the order they were asked for, from whichever thread.
class ProgressOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit ProgressOverlay(QWidget* host);

  void showStatus(const QString& text);
  void dismiss();

  bool isShowing() const { return isVisible(); }
  QString statusText() const { return text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void present(const QString& text);
  void withdraw();

  QString text_;
  QTimer* spin_;
  int angle_ = 0;
  QRect spinnerRect_;
};

}  // namespace drawlume::ui
