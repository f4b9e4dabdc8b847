// Measures the application shell as a user meets it:
//   drawlume-home-probe startup   time from process start until the home screen is painted
//   drawlume-home-probe pick      times from picking a 12-megapixel photo in the file dialog until
//                                 the editor shows it and until the first sketch look is applied
// Run under a display (xvfb-run) or QT_QPA_PLATFORM=offscreen; the models must be built. Each run
// is one process, so run it a few times and take the median.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "app/app_delegate.h"
#include "app/main_options_view_controller.h"
#include "bench/common/phone_photo.h"
#include "bench/editor/window_driver.h"
#include "editor/editor_view_controller.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/codec_qt.h"
#include "platform/memory/large_allocations.h"

namespace {

// Milliseconds since the kernel started this process (its start time has a 10 ms grain).
double millisecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  // Fields after the command name, which is in parentheses and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;
  const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowSeconds =
      static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  return (nowSeconds - startSeconds) * 1000.0;
}

// Notes the first paint of the watched widget and leaves the event loop.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && milliseconds < 0) {
      milliseconds = millisecondsSinceProcessStart();
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }
  double milliseconds = -1;
};

// The launch as main() does it: both steps, then the window with the home screen.
std::unique_ptr<drawlume::AppDelegate> launch() {
  drawlume::registerScreens();
  auto delegate = std::make_unique<drawlume::AppDelegate>();
  delegate->willFinishLaunching();
  delegate->didFinishLaunching({});
  return delegate;
}

int measureStartup() {
  FirstPaint paint;
  const auto delegate = launch();
  delegate->window()->rootViewController()->installEventFilter(&paint);
  QApplication::exec();
  std::printf("home screen painted %.0f ms after process start\n", paint.milliseconds);
  return 0;
}

int measurePick() {
  QTemporaryDir folder;
  const QString photoFile = folder.filePath(QStringLiteral("phone.jpg"));
  const drawlume::Image photo(
      std::make_shared<const drawlume::Bitmap>(drawlume::bench::phonePhotoPixels(), true));
  if (!drawlume::encodeImageFile(photo, photoFile.toStdString())) return 1;

  const auto delegate = launch();
  drawlume::MainOptionsViewController& home = *delegate->window()->rootViewController();
  drawlume::EditorViewController* editor = nullptr;
  QObject::connect(&home, &drawlume::MainOptionsViewController::editorOpened,
                   [&editor](drawlume::EditorViewController* shown) { editor = shown; });
  // Let the launch settle (the button's growth, the first paints) before the user picks.
  drawlume::bench::waitUntil([] { return false; }, std::chrono::seconds(1));

  home.importFromPhotoLibrary();
  home.imagePicker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(photoFile);
  QElapsedTimer clock;
  clock.start();
  static_cast<QDialog*>(home.imagePicker)->accept();
  if (!drawlume::bench::waitUntil([&] { return editor != nullptr; })) return 1;
  const qint64 opened = clock.elapsed();
  if (!drawlume::bench::waitUntil([&] { return editor->session().workingCopy()->load() != nullptr; })) {
    return 1;
  }
  const qint64 workingCopy = clock.elapsed();
  if (!drawlume::bench::tapAndWait(*editor, 0, 0)) return 1;
  const qint64 firstLook = clock.elapsed();
  std::printf("12-megapixel photo picked: editor on screen after %lld ms, its working copy ready "
              "after %lld ms, the first sketch look applied (tapped at once) after %lld ms\n",
              static_cast<long long>(opened), static_cast<long long>(workingCopy),
              static_cast<long long>(firstLook));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  drawlume::backLargePicturesWithHugePages();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Drawlume"));
  drawlume::prepareImageIo();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "startup") return measureStartup();
  if (mode == "pick") return measurePick();
  std::fprintf(stderr, "usage: drawlume-home-probe startup|pick\n");
  return 2;
}
