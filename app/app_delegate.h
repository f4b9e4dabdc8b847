#pragma once

#include <memory>

#include <QColor>
#include <QObject>
#include <QStringList>

#include "app/main_window.h"

namespace drawlume {

// The application's delegate: the one window, the theme colour and the debug flag, reached by
// every screen through shared(). Constructed once, before launch; lives until the process ends.
class AppDelegate : public QObject {
  Q_OBJECT

 public:
  // The theme colour "AppTheme" must be among the resources; without it the program stops.
  AppDelegate();
  ~AppDelegate() override;

  // The running application's delegate; a program without one is a fault, reported and stopped.
  static AppDelegate& shared();

  MainWindow* window() const { return window_.get(); }
  void setWindow(std::unique_ptr<MainWindow> window);

  // Launch: clears the debug flag, builds and shows the window with the theme applied, and opens
  // the last photo named on the command line.
  void didFinishLaunching(const QStringList& photos);

  QColor themeColor;
  // True until launch finishes.
  bool isDebugMode = true;

 private:
  std::unique_ptr<MainWindow> window_;
};

// The screens of the layout resources "Main" and "Editor", registered by identifier.
void registerScreens();

}  // namespace drawlume
