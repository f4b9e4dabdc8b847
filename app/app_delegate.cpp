/*
 * Takes the application from launch into its running life. main builds the delegate, then
 * willFinishLaunching starts the consent request and didFinishLaunching builds the window around
 * the home screen; after that, life-cycle signals and the requests of later starts drive it. The
 * order matters: the home screen is made through the factories of registerScreens and takes its
 * delegate from shared(), so both must be in place before the second launch step.
 */
#include "app/app_delegate.h"

#include <utility>

#include <QApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>

#include "app/main_options_view_controller.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "app/theme_palette.h"
#include "editor/editor_view_controller.h"
#include "engagement/ad_session_manager.h"
#include "engagement/notification_manager.h"
#include "engagement/rate_us_helper.h"
#include "engagement/ump_helper.h"
#include "platform/system/review_request.h"
#include "platform/ui/lifecycle.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/named_resources.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/shared_copies.h"

namespace drawlume {

namespace {

// Not an owner: the constructor points it at the new delegate and the destructor clears it.
AppDelegate* runningDelegate = nullptr;

// Most of the screen, within limits that suit both a 1280 × 720 and a 3840 × 2160 display.
QSize initialWindowSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {1280, 800};
  const QSize available = screen->availableSize();
  // The last bound wins over the minimum. An available 1280 × 720 gives 1088 × 612; 3840 × 2160
  // gives 3264 × 1836, cut to 1600 × 1100; 800 × 480 gives 680 × 408, raised to 760 × 520 and cut
  // back to 760 × 480.
  return QSize(available.width() * 85 / 100, available.height() * 85 / 100)
      .boundedTo({1600, 1100})
      .expandedTo({760, 520})
      .boundedTo(available);
}

}  // namespace

void registerScreens() {
  ui::registerScreen(QStringLiteral("Main"), QStringLiteral("MainOptionsViewController"),
                     [] { return new MainOptionsViewController; });
  ui::registerScreen(QStringLiteral("Editor"), QStringLiteral("EditorViewController"),
                     [] { return new EditorViewController; });
}

AppDelegate::AppDelegate() : themeColor(ui::requiredColor(ui::kThemeColorName)) {
  runningDelegate = this;
  ui::Lifecycle& lifecycle = ui::Lifecycle::instance();
  connect(&lifecycle, &ui::Lifecycle::willEnterForeground, this,
          &AppDelegate::applicationWillEnterForeground);
  connect(&lifecycle, &ui::Lifecycle::didBecomeActive, this,
          &AppDelegate::applicationDidBecomeActive);
  connect(&lifecycle, &ui::Lifecycle::willResignActive, this,
          &AppDelegate::applicationWillResignActive);
}

AppDelegate::~AppDelegate() {
  // The test keeps a delegate constructed later reachable when an earlier one is destroyed.
  if (runningDelegate == this) runningDelegate = nullptr;
}

AppDelegate& AppDelegate::shared() {
  if (!runningDelegate) qFatal("Drawlume has no application delegate.");
  return *runningDelegate;
}

void AppDelegate::setWindow(std::unique_ptr<MainWindow> window) { window_ = std::move(window); }

bool AppDelegate::willFinishLaunching() {
  UMPHelper& consent = UMPHelper::shared();
  // Every consent request reads the flag anew from the running delegate.
  consent.setDebugModeSource([] { return AppDelegate::shared().isDebugMode; });
  // Comes after the source is set and before didFinishLaunching clears isDebugMode, so this first
  // request can see the flag as true.
  consent.loadConsentFormOnLaunch();
  return true;
}

bool AppDelegate::didFinishLaunching(const QStringList& photos) {
  isDebugMode = false;
  auto* home = ui::instantiateScreen<MainOptionsViewController>(
      QStringLiteral("Main"), QStringLiteral("MainOptionsViewController"));
  auto window = std::make_unique<MainWindow>();
  // Falls back to the computed size when no geometry was kept or Qt rejects the kept bytes.
  if (!window->restoreRememberedGeometry()) window->resize(initialWindowSize());
  setWindow(std::move(window));
  // Needs the window at its size already, and must precede the preview, which decodes for the size
  // of the window holding the home screen.
  window_->setRootViewController(home);
  // A photo named at launch shows before anything else, straight from a screen-sized decode.
  if (!photos.isEmpty()) home->showPhotoPreview(photos.first());
  ui::Lifecycle::instance().watchMainWindow(window_.get());
  quitOnTerminationSignals();
  // The desktop's light or dark preference, followed while Drawlume runs.
  colourScheme_ = std::make_unique<ui::ColourSchemeWatcher>(QDBusConnection::sessionBus());
  // Applied before show(), so the first paint has the right colours; later changes go through the
  // same call with the same theme colour.
  applyThemePalette(themeColor, colourScheme_->scheme());
  connect(colourScheme_.get(), &ui::ColourSchemeWatcher::schemeChanged, this,
          [this](ui::ColourScheme scheme) { applyThemePalette(themeColor, scheme); });
  window_->show();
  AdSessionManager::shared();
  if (RateUsHelper::shared().shouldShowRateUs()) system::requestReview();
  // The folder is looked up here, on the calling thread, and the background task gets its own
  // copy.
  ui::runInBackground([folder = ui::sharedCopiesFolder()] { ui::removeOldSharedCopies(folder); });
  window_->openPhotoFiles(photos);
  return true;
}

void AppDelegate::serveLaterStarts(SingleInstance& instance) {
  // showNormal is kept for a minimised window, because it would also take a maximised or
  // full-screen one out of that state.
  const auto bringForward = [this] {
    if (!window_) return;
    if (window_->isMinimized()) window_->showNormal();
    window_->show();
    window_->raise();
    window_->activateWindow();
  };
  connect(&instance, &SingleInstance::activateRequested, this, bringForward);
  connect(&instance, &SingleInstance::openRequested, this,
          [this, bringForward](const QStringList& paths) {
            bringForward();
            if (window_) window_->openPhotoFiles(paths);
          });
}

void AppDelegate::applicationWillEnterForeground() {
  if (RateUsHelper::shared().shouldShowRateUs()) system::requestReview();
}

void AppDelegate::applicationDidBecomeActive() {
  // The counterpart of applicationWillResignActive: reminders wait while the user is away and are
  // taken back on return. The flag guards both, so a second process leaves them alone.
  if (looksAfterReminders) NotificationManager::shared().removeAllReminders();
}

void AppDelegate::applicationWillResignActive() {
  if (looksAfterReminders) NotificationManager::shared().scheduleReminders();
}

}  // namespace drawlume
