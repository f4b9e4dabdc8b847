// Takes the README's screenshots of the real window: run under a display (scripts/screenshots
// starts one with xvfb-run). Usage: drawlume-screenshots PHOTO OUTPUT-FOLDER
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>

#include "app/app_delegate.h"
#include "app/main_options_view_controller.h"
#include "app/recent_menu.h"
#include "app/theme_palette.h"
#include "bench/editor/window_driver.h"
#include "editor/editor_view_controller.h"
#include "platform/imaging/codec_qt.h"
#include "platform/ui/image_view.h"
#include "platform/ui/message_dialog.h"

namespace {

const QSize kWindowSize(1280, 800);

// What is on the screen where the window is, alerts over it included, as the user sees it.
bool capture(const QWidget& window, const QString& file) {
  QCoreApplication::processEvents();
  const QRect frame = window.frameGeometry();
  const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (shot.isNull() || !shot.save(file)) {
    std::fprintf(stderr, "drawlume-screenshots: cannot write %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

void clickButton(QMessageBox* box, const QString& text) {
  if (!box) return;
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == text) button->click();
  }
}

QMessageBox* shownAlert() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible()) return box;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: drawlume-screenshots PHOTO OUTPUT-FOLDER\n");
    return 2;
  }
  QApplication::setApplicationName(QStringLiteral("Drawlume"));
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  drawlume::prepareImageIo();
  drawlume::registerScreens();
  const QString photo = QString::fromLocal8Bit(argv[1]);
  const QDir output(QString::fromLocal8Bit(argv[2]));

  drawlume::AppDelegate delegate;
  delegate.willFinishLaunching();
  delegate.didFinishLaunching({});
  drawlume::MainWindow& window = *delegate.window();
  window.move(0, 0);
  window.resize(kWindowSize);
  // A first start: the privacy agreement comes 0.5 s after launch, over the home screen.
  QMessageBox* agreement = nullptr;
  if (!drawlume::bench::waitUntil([&] { return (agreement = shownAlert()) != nullptr; }) ||
      !capture(window, output.filePath(QStringLiteral("agreement-alert.png")))) {
    return 1;
  }
  clickButton(agreement, QStringLiteral("Agree"));
  // Right after the agreement Drawlume asks whether it may send reminders.
  QMessageBox* question = nullptr;
  if (!drawlume::bench::waitUntil([&] { return (question = shownAlert()) != nullptr; }) ||
      !capture(window, output.filePath(QStringLiteral("reminder-question.png")))) {
    return 1;
  }
  clickButton(question, QStringLiteral("Allow"));
  // The import button has grown to its full size 0.7 s after launch.
  drawlume::bench::waitUntil([] { return false; }, std::chrono::seconds(1));
  if (shownAlert() || !capture(window, output.filePath(QStringLiteral("home.png")))) return 1;
  // The same in the desktop's dark scheme, as the settings portal would ask for it.
  drawlume::applyThemePalette(delegate.themeColor, drawlume::ui::ColourScheme::Dark);
  if (!capture(window, output.filePath(QStringLiteral("home-dark.png")))) return 1;
  drawlume::applyThemePalette(delegate.themeColor, drawlume::ui::ColourScheme::Light);

  drawlume::MainOptionsViewController& home = *window.rootViewController();
  home.openSettings();
  drawlume::bench::waitUntil([] { return false; }, std::chrono::milliseconds(300));
  if (!capture(window, output.filePath(QStringLiteral("settings.png")))) return 1;
  home.dismissSettings();

  drawlume::EditorViewController* editor = drawlume::bench::openAndWait(window, photo);
  if (!editor) {
    std::fprintf(stderr, "drawlume-screenshots: %s did not open\n", qPrintable(photo));
    return 1;
  }
  struct Shot {
    int segment;
    int row;
    const char* file;
  };
  for (const Shot& shot : {Shot{0, 2, "editor-sketch.png"}, Shot{1, 12, "editor-color.png"},
                           Shot{2, 6, "editor-filter.png"}}) {
    if (!drawlume::bench::tapAndWait(*editor, shot.segment, shot.row) ||
        !capture(window, output.filePath(QString::fromLatin1(shot.file)))) {
      return 1;
    }
  }
  drawlume::applyThemePalette(delegate.themeColor, drawlume::ui::ColourScheme::Dark);
  if (!capture(window, output.filePath(QStringLiteral("editor-filter-dark.png")))) return 1;
  drawlume::applyThemePalette(delegate.themeColor, drawlume::ui::ColourScheme::Light);
  // Copy says so for a moment.
  editor->copyResult();
  if (!capture(window, output.filePath(QStringLiteral("editor-copied.png")))) return 1;
  // Ctrl+P: the print preview, the picture fitted to the page.
  editor->printResult();
  QWidget* preview = nullptr;
  if (!drawlume::bench::waitUntil([&] {
        preview = window.findChild<QPrintPreviewDialog*>(QStringLiteral("printPreview"));
        return preview != nullptr && preview->isVisible();
      })) {
    return 1;
  }
  preview->move(window.geometry().center() - preview->rect().center());
  drawlume::bench::waitUntil([] { return false; }, std::chrono::milliseconds(500));
  if (!capture(window, output.filePath(QStringLiteral("editor-print-preview.png")))) return 1;
  preview->close();
  if (!drawlume::bench::tapAndWait(*editor, 0, 0) ||
      !drawlume::bench::chooseVersionAndWait(*editor, 3) ||
      !capture(window, output.filePath(QStringLiteral("editor-version-3.png")))) {
    return 1;
  }
  // A sketch at 70 % in the photo's colours, beside the photo in the split view; then zoomed in.
  QSignalSpy mixes(editor, &drawlume::EditorViewController::mixShown);
  if (!drawlume::bench::tapAndWait(*editor, 0, 2)) return 1;
  editor->strengthSlider->setValue(70);
  editor->keepColoursCheck->setChecked(true);
  if (!drawlume::bench::waitUntil([&] { return mixes.count() > 0 && !editor->isMixing(); })) {
    return 1;
  }
  editor->splitButton->click();
  editor->imagePreviewView->setSplitPosition(0.45);
  if (!capture(window, output.filePath(QStringLiteral("editor-split-colours.png")))) return 1;
  editor->splitButton->click();
  drawlume::ui::ImageView& view = *editor->imagePreviewView;
  view.zoomTo(2.5, QPointF(view.width() / 2.0, view.height() / 3.0));
  if (!capture(window, output.filePath(QStringLiteral("editor-zoom.png")))) return 1;
  view.fitToView();

  // At the size the window opens with on a 1280 × 720 screen, and at its minimum, where the
  // controls wrap onto second rows.
  for (const auto& [size, file] : {std::pair{QSize(1088, 612), "editor-1088x612.png"},
                                   std::pair{window.minimumSize(), "editor-minimum.png"}}) {
    window.resize(size);
    if (!drawlume::bench::waitUntil([&] { return window.size() == size; }) ||
        !capture(window, output.filePath(QString::fromLatin1(file)))) {
      return 1;
    }
  }
  window.resize(kWindowSize);
  drawlume::bench::waitUntil([&] { return window.size() == kWindowSize; });

  editor->savePhoto();
  if (!drawlume::bench::waitUntil([] { return shownAlert() != nullptr; }) ||
      !capture(window, output.filePath(QStringLiteral("editor-save-alert.png")))) {
    return 1;
  }
  clickButton(shownAlert(), QStringLiteral("Ok"));
  drawlume::bench::waitUntil([] { return shownAlert() == nullptr; });

  // The photo is among the recent ones on the home screen.
  editor->dimissEditor();
  if (!drawlume::bench::waitUntil([&] { return window.editor() == nullptr; })) return 1;
  home.recentMenu->popup(home.recentButton->mapToGlobal(home.recentButton->rect().bottomLeft()));
  drawlume::bench::waitUntil([] { return false; }, std::chrono::milliseconds(300));
  if (!capture(window, output.filePath(QStringLiteral("home-recent.png")))) return 1;
  return 0;
}
