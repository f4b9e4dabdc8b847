#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "app/photo_series.h"
#include "app/screen_stack.h"

class QShortcut;

namespace drawlume {

class EditorViewController;
class MainOptionsViewController;

// The one application window: a stack of screens with the home screen at the bottom. A photo file
// dropped on the window goes to the home screen, as one picked there does; Ctrl+O imports, Ctrl+Q
// quits, Page Down and Page Up go through the photos opened together, F11 fills the screen.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  // Puts the home screen at the bottom of the stack, for the rest of the window's life.
  void setRootViewController(MainOptionsViewController* home);
  MainOptionsViewController* rootViewController() const;

  ScreenStack* screens() const { return screens_; }
  // The editor on top, if one is open.
  EditorViewController* editor() const;

  // The size, position and maximised state of the window when it last closed; false when none
  // was kept (or it cannot be used on this display).
  bool restoreRememberedGeometry();
  void rememberGeometry();

  // F11: the window fills the screen, or returns to what it was; Esc also returns.
  void toggleFullScreen();

  // Opens a photo file as one picked on the home screen.
  void openPhotoFile(const QString& path);
  // Opens the first of several photos; Page Down and Page Up open the others, and the title says
  // which one of how many the editor shows ("2 of 5").
  void openPhotoFiles(const QStringList& paths);

 signals:
  // An editor is on screen with a newly opened photo.
  void editorOpened(EditorViewController* editor);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addOwnLook(const QString& source);
  void updateTitle();
  void stepThroughSeries(int steps);

  ScreenStack* screens_;
  PhotoSeries series_;
  QShortcut* nextPhoto_;
  QShortcut* previousPhoto_;
  QPointer<MainOptionsViewController> home_;
};

}  // namespace drawlume
