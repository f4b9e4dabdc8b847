// Measures the editor as a user meets it, on a 12-megapixel photo:
//   drawlume-editor-probe looks     tap-to-result times, the main thread's longest stall while
//                                   looks run, and resident memory over 100 taps in a row
//   drawlume-editor-probe controls  the main thread's longest stall while the preview zooms and
//                                   pans and while the strength slider is dragged, and how often
//                                   the mixed picture reaches the preview during the drag
//   drawlume-editor-probe cancel    on a 48-megapixel photo at Full: Esc to overlay gone, and to
//                                   the stopped look's thread done, once a tile has been drawn
// Run with a display or QT_QPA_PLATFORM=offscreen; the models must be built. The launch itself is
// measured by drawlume-home-probe.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <QEvent>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <opencv2/imgproc.hpp>

#include "app/app_delegate.h"
#include "bench/common/phone_photo.h"
#include "bench/editor/window_driver.h"
#include "editor/editor_view_controller.h"
#include "editor/picker_items.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/codec_qt.h"
#include "platform/memory/large_allocations.h"
#include "platform/ui/image_view.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/progress_overlay.h"

namespace {

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A 10 ms timer that notes how late each tick comes: the main thread's longest stall.
class StallProbe {
 public:
  StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, clock_.restart() - 10);
    });
  }
  void start() {
    longest_ = 0;
    clock_.start();
    timer_.start();
  }
  qint64 stop() {
    timer_.stop();
    return longest_;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 longest_ = 0;
};

// Times every event the main thread handles and keeps the slow ones, to tell which work stalls it.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    QElapsedTimer clock;
    clock.start();
    const int type = event->type();
    const QString name = QString::fromLatin1(receiver->metaObject()->className());
    const bool handled = QApplication::notify(receiver, event);
    if (clock.elapsed() >= kSlowEventMs) {
      slow.push_back(QStringLiteral("%1 ms: event %2 to %3").arg(clock.elapsed()).arg(type).arg(name));
    }
    return handled;
  }
  static constexpr qint64 kSlowEventMs = 40;
  std::vector<QString> slow;
};

// The launched application with the editor open on a 12-megapixel JPEG written for it; `editor`
// is null when the photo could not be written or opened.
struct EditorOnPhonePhoto {
  QTemporaryDir folder;
  drawlume::AppDelegate delegate;
  drawlume::EditorViewController* editor = nullptr;
};

// `enlarged` times the phone photo each way (2: 48 megapixels).
std::unique_ptr<EditorOnPhonePhoto> openEditorOnPhonePhoto(int enlarged = 1) {
  drawlume::registerScreens();
  auto opened = std::make_unique<EditorOnPhonePhoto>();
  const std::string photoFile =
      opened->folder.filePath(QStringLiteral("phone.jpg")).toStdString();
  cv::Mat pixels = drawlume::bench::phonePhotoPixels();
  if (enlarged > 1) cv::resize(pixels, pixels, {}, enlarged, enlarged, cv::INTER_LINEAR);
  const drawlume::Image photo(std::make_shared<const drawlume::Bitmap>(std::move(pixels), true));
  if (!drawlume::encodeImageFile(photo, photoFile)) return opened;
  opened->delegate.didFinishLaunching({});
  opened->editor =
      drawlume::bench::openAndWait(*opened->delegate.window(), QString::fromStdString(photoFile));
  return opened;
}

int measureLooks() {
  const auto opened = openEditorOnPhonePhoto();
  drawlume::EditorViewController* editor = opened->editor;
  if (!editor) return 1;

  StallProbe probe;
  // The same probe over two idle seconds first: what the machine's load alone does to the timer.
  probe.start();
  drawlume::bench::waitUntil([] { return false; }, std::chrono::seconds(2));
  std::printf("main thread's longest stall while idle: %lld ms\n", static_cast<long long>(probe.stop()));

  std::vector<double> sketch;
  std::vector<double> filter;
  QElapsedTimer clock;
  probe.start();
  for (int tap = 0; tap < 20; ++tap) {
    clock.start();
    if (!drawlume::bench::tapAndWait(*editor, 0, tap % drawlume::pickerItemCount(0))) return 1;
    sketch.push_back(static_cast<double>(clock.elapsed()));
  }
  const qint64 stall = probe.stop();
  probe.start();
  for (int tap = 0; tap < 20; ++tap) {
    clock.start();
    const int filters = drawlume::pickerItemCount(2) - 1;
    if (!drawlume::bench::tapAndWait(*editor, 2, 1 + tap % filters)) return 1;
    filter.push_back(static_cast<double>(clock.elapsed()));
  }
  const qint64 filterStall = probe.stop();
  std::printf("sketch look, tap to result: median %.0f ms (max %.0f) over 20\n", median(sketch),
              *std::max_element(sketch.begin(), sketch.end()));
  std::printf("filter, tap to result: median %.0f ms (max %.0f) over 20\n", median(filter),
              *std::max_element(filter.begin(), filter.end()));
  std::printf("main thread's longest stall over 20 sketch looks: %lld ms, over 20 filters: %lld ms\n",
              static_cast<long long>(stall), static_cast<long long>(filterStall));

  const double before = residentMegabytes();
  for (int tap = 0; tap < 100; ++tap) {
    const int segment = tap % 3;
    // A look the picker does not show cannot be tapped; its neighbour is taken instead.
    int row = tap % drawlume::pickerItemCount(segment);
    if (drawlume::pickerItemWidth(segment, row, 1) == 0) ++row;
    if (!drawlume::bench::tapAndWait(*editor, segment, row)) return 1;
  }
  std::printf("resident memory over 100 taps: %.0f MB before, %.0f MB after (%+.0f MB)\n", before,
              residentMegabytes(), residentMegabytes() - before);
  return 0;
}

// Events as a user makes them, one frame (16 ms) apart, each painted before the next.
void frame() { drawlume::bench::waitUntil([] { return false; }, std::chrono::milliseconds(16)); }

void wheelAt(QWidget& view, QPoint at, int notches) {
  QWheelEvent event(QPointF(at), QPointF(view.mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &event);
  frame();
}

int measureControls() {
  const auto opened = openEditorOnPhonePhoto();
  drawlume::EditorViewController* editor = opened->editor;
  if (!editor || !drawlume::bench::tapAndWait(*editor, 0, 0)) return 1;
  drawlume::ui::ImageView& view = *editor->imagePreviewView;

  StallProbe probe;
  probe.start();
  // In by wheel at three places up to 400 %, pans by dragging, 100 % and back to fit by keys.
  for (const QPoint at : {QPoint(view.width() / 4, view.height() / 3),
                          QPoint(view.width() / 2, view.height() / 2),
                          QPoint(view.width() * 3 / 4, view.height() * 2 / 3)}) {
    for (int notch = 0; notch < 12; ++notch) wheelAt(view, at, 1);
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    for (int step = 1; step <= 20; ++step) {
      QTest::mouseMove(&view, at + QPoint(-12 * step, -6 * step));
      frame();
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at + QPoint(-240, -120));
    for (int notch = 0; notch < 12; ++notch) wheelAt(view, at, -1);
  }
  QTest::keyClick(editor->collectionThemes, Qt::Key_1, Qt::ControlModifier);
  frame();
  QTest::keyClick(editor->collectionThemes, Qt::Key_0, Qt::ControlModifier);
  frame();
  const qint64 zoomStall = probe.stop();
  std::printf("main thread's longest stall while zooming and panning a 12-megapixel result: %lld ms\n",
              static_cast<long long>(zoomStall));

  QSignalSpy shown(editor, &drawlume::EditorViewController::mixShown);
  for (const bool colours : {false, true}) {
    editor->keepColoursCheck->setChecked(colours);
    drawlume::bench::waitUntil([&] { return !editor->isMixing(); });
    shown.clear();
    QElapsedTimer clock;
    clock.start();
    probe.start();
    for (int value = 100; value >= 0; value -= 2) {
      editor->strengthSlider->setValue(value);
      frame();
    }
    drawlume::bench::waitUntil([&] { return !editor->isMixing(); });
    const qint64 stall = probe.stop();
    std::printf("strength dragged 100 to 0 over %lld ms%s: %lld mixes shown, longest stall %lld ms\n",
                static_cast<long long>(clock.elapsed()), colours ? " with photo colours" : "",
                static_cast<long long>(shown.count()), static_cast<long long>(stall));
  }
  return 0;
}

int measureCancel() {
  const auto opened = openEditorOnPhonePhoto(2);
  drawlume::EditorViewController* editor = opened->editor;
  if (!editor) return 1;
  editor->detailControl->findChild<QAbstractButton*>(QStringLiteral("segment2"))->click();
  auto* overlay = editor->findChild<drawlume::ui::ProgressOverlay*>();
  std::vector<double> gone, stopped;
  for (int run = 0; run < 3; ++run) {
    editor->didSelectItem(run);
    // Once the first tile is drawn the job is in the middle of its tiles.
    if (!drawlume::bench::waitUntil([&] { return overlay->progress() > 0; })) return 1;
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (!drawlume::bench::waitUntil([&] { return !editor->isLoaderShowing(); })) return 1;
    gone.push_back(static_cast<double>(clock.elapsed()));
    QThreadPool::globalInstance()->waitForDone();
    stopped.push_back(static_cast<double>(clock.elapsed()));
    drawlume::bench::waitUntil([&] { return !editor->isBusy(); });
  }
  std::printf("Esc at Full on 48 MP to overlay gone: median %.0f ms (max %.0f) over 3\n",
              median(gone), *std::max_element(gone.begin(), gone.end()));
  std::printf("Esc to the stopped look's thread done: median %.0f ms (max %.0f) over 3\n",
              median(stopped), *std::max_element(stopped.begin(), stopped.end()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  drawlume::backLargePicturesWithHugePages();
  TimedApplication application(argc, argv);
  drawlume::prepareImageIo();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "looks") {
    const int status = measureLooks();
    for (const QString& event : application.slow) std::printf("slow: %s\n", qPrintable(event));
    return status;
  }
  if (mode == "controls") {
    const int status = measureControls();
    for (const QString& event : application.slow) std::printf("slow: %s\n", qPrintable(event));
    return status;
  }
  if (mode == "cancel") return measureCancel();
  std::fprintf(stderr, "usage: drawlume-editor-probe looks|controls|cancel\n");
  return 2;
}
