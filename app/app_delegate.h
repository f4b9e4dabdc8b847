#pragma once

#include <memory>

#include <QColor>
#include <QObject>
#include <QStringList>

#include "app/main_window.h"
#include "platform/ui/colour_scheme.h"

namespace drawlume {

class SingleInstance;

// The application's delegate: the one window, the theme colour and the debug flag, reached by
// every screen through shared(). Constructed once, before launch; lives until the process ends.
// It follows the application's life cycle (ui::Lifecycle): becoming active, resigning active and
// returning to the foreground.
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

  // Launch, first step: starts the consent information update while the debug flag is still set.
  bool willFinishLaunching();
  // Launch, second step: clears the debug flag, shows the window with the home screen and the
  // theme, counts the session, may ask for a review, removes old shared copies in the background,
  // and opens the photos named on the command line (the first, then the others with Page Down). From then on the termination signals quit the application the normal way.
  bool didFinishLaunching(const QStringList& photos);

  // Later starts' requests (SingleInstance) come to the window: it comes forward and opens the
  // photos they name, as the command line's.
  void serveLaterStarts(SingleInstance& instance);

  void applicationWillEnterForeground();
  void applicationDidBecomeActive();
  void applicationWillResignActive();

  QColor themeColor;
  // True until launch finishes.
  bool isDebugMode = true;
  // False in a process that runs beside another Drawlume: the reminders are that one's.
  bool looksAfterReminders = true;

 private:
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<ui::ColourSchemeWatcher> colourScheme_;
};

// The screens of the layout resources "Main" and "Editor", registered by identifier.
void registerScreens();

}  // namespace drawlume
