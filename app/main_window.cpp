/*
 * Holds the stack of screens in one window and turns window-wide input, such as shortcuts, drops
 * and named files, into calls on the home screen or the editor. Photos given together form a
 * series, which the paging keys walk through; each one opens through the home screen's
 * openPhotoFile. The title is worked out afresh from the top screen and the series whenever the
 * top screen changes. setRootViewController must run before photos can open, since openPhotoFile
 * does nothing without a home screen.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>

#include "app/main_options_view_controller.h"
#include "editor/editor_view_controller.h"
#include "editor/own_look_import.h"
#include "platform/ml/bundle_locator.h"
#include "platform/system/defaults.h"
#include "platform/ui/message_dialog.h"

namespace drawlume {

namespace {

const QString kApplicationName = QStringLiteral("Drawlume");
constexpr const char* kWindowGeometryKey = "WindowGeometry";

// The first local file among dropped URLs, empty when there is none.
QString droppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  // The order of the drop decides: a web link followed by two files gives the first file, and the
  // second is ignored.
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      screens_(new ScreenStack(this)),
      nextPhoto_(new QShortcut(QKeySequence(Qt::Key_PageDown), this)),
      previousPhoto_(new QShortcut(QKeySequence(Qt::Key_PageUp), this)) {
  setObjectName(QStringLiteral("MainWindow"));
  setCentralWidget(screens_);
  setAcceptDrops(true);
  // Small enough for a 1280 × 720 screen with its panels.
  setMinimumSize(760, 520);
  connect(screens_, &ScreenStack::topScreenChanged, this, &MainWindow::updateTitle);
  // Called once by hand, so the window has a title before the first change of screen.
  updateTitle();
  // Spelled out: the standard Quit key is empty on platforms without a desktop theme.
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  connect(quit, &QShortcut::activated, qApp, &QCoreApplication::quit);
  // Only while there is a series: otherwise the keys page through lists as usual.
  for (QShortcut* step : {nextPhoto_, previousPhoto_}) step->setEnabled(false);
  connect(nextPhoto_, &QShortcut::activated, this, [this] { stepThroughSeries(1); });
  connect(previousPhoto_, &QShortcut::activated, this, [this] { stepThroughSeries(-1); });
  auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
  connect(fullScreen, &QShortcut::activated, this, &MainWindow::toggleFullScreen);
  // Esc leaves full screen before any screen's own Esc is considered.
  qApp->installEventFilter(this);
  // Ctrl+Q and the session ending quit without closing the window first.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::rememberGeometry);
}

bool MainWindow::restoreRememberedGeometry() {
  const QByteArray kept = system::Defaults::standard().bytes(QLatin1String(kWindowGeometryKey));
  // False means nothing usable was kept, and the caller picks a size itself.
  return !kept.isEmpty() && restoreGeometry(kept);
}

void MainWindow::rememberGeometry() {
  // After a normal close, closeEvent has already saved the geometry and the window is hidden when
  // aboutToQuit arrives; the test keeps that later call from saving again.
  if (!isVisible()) return;
  system::Defaults::standard().setBytes(QLatin1String(kWindowGeometryKey), saveGeometry());
}

void MainWindow::toggleFullScreen() {
  // Flips the one bit and leaves the others, so a window that was maximised before full screen is
  // maximised again afterwards.
  setWindowState(windowState() ^ Qt::WindowFullScreen);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the application and sees the events of all its objects, so the cheap type
  // test stands first. isWidgetType must precede the cast, and the window test leaves Esc in a
  // dialog to that dialog.
  if (event->type() == QEvent::ShortcutOverride && isFullScreen() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    // Accepted, the key is no shortcut: the editor's Esc does not close it as well.
    event->accept();
    toggleFullScreen();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Saved while the window is still visible, as rememberGeometry requires.
  rememberGeometry();
  QMainWindow::closeEvent(event);
}

void MainWindow::setRootViewController(MainOptionsViewController* home) {
  home_ = home;
  screens_->present(home);
  connect(home, &MainOptionsViewController::editorOpened, this, &MainWindow::editorOpened);
  // Belongs to the window, not to the home screen, so it also works while an editor covers that
  // screen.
  auto* open = new QShortcut(QKeySequence::Open, this);
  connect(open, &QShortcut::activated, home, &MainOptionsViewController::importFromPhotoLibrary);
}

MainOptionsViewController* MainWindow::rootViewController() const { return home_; }

EditorViewController* MainWindow::editor() const {
  // Null when the top screen is something else, such as the home screen or the launch preview;
  // callers rely on that to tell whether a photo is being edited.
  return qobject_cast<EditorViewController*>(screens_->topScreen());
}

void MainWindow::openPhotoFile(const QString& path) {
  if (home_) home_->openPhotoFile(path);
}

void MainWindow::openPhotoFiles(const QStringList& paths) {
  // Set before the photo opens, because updateTitle compares the editor's path with the series'
  // current one.
  series_ = PhotoSeries(paths);
  for (QShortcut* step : {nextPhoto_, previousPhoto_}) step->setEnabled(series_.count() > 1);
  if (series_.count() > 0) openPhotoFile(series_.current());
}

void MainWindow::stepThroughSeries(int steps) {
  // Steps a copy. series_ takes the new position only inside the callback, so until the
  // replacement goes ahead the title and the keys keep to the photo on screen.
  PhotoSeries moved = series_;
  // A step that cannot be made leaves the photo and the series as they are.
  if (!moved.step(steps)) return;
  replaceEditedPhoto(editor(), [self = QPointer(this), moved] {
    if (!self) return;
    self->series_ = moved;
    self->openPhotoFile(moved.current());
  });
}

void MainWindow::updateTitle() {
  const EditorViewController* open = editor();
  QString photo = open ? open->property("photoName").toString() : QString();
  // The paths are compared because a photo from the dialog, the menu or a drop can be open while a
  // series exists; it then gets no position in the title.
  if (series_.count() > 1 && open && open->property("photoPath").toString() == series_.current()) {
    photo = QStringLiteral("%1 (%2)").arg(photo, series_.positionText());
  }
  // With a photo the title is its name, the position if it has one, a dash and the application's
  // name; without one it is the application's name alone.
  setWindowTitle(photo.isEmpty() ? kApplicationName
                                 : QStringLiteral("%1 \u2014 %2").arg(photo, kApplicationName));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Left unaccepted, a drag without a local file is not offered as a drop here.
  if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString file = droppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  // Tested before the photo path, so that dropping a look leaves the edited photo in place and
  // does not try to decode the file as a picture.
  if (isOwnLookSource(file)) {
    addOwnLook(file);
    return;
  }
  // series_ is left as it was, so the paging keys still step from the series' last position after
  // a dropped photo.
  replaceEditedPhoto(editor(), [self = QPointer(this), file] {
    if (self) self->openPhotoFile(file);
  });
}

// A network dropped on the window becomes a look of the user's own; the editor shows it at once.
void MainWindow::addOwnLook(const QString& source) {
  const std::filesystem::path path = source.toStdString();
  // An open editor takes the look itself. Otherwise it is imported into the user's styles folder,
  // and the alert says where to find it, as no screen is there to show it.
  if (EditorViewController* shown = editor()) {
    shown->addOwnLook(path);
    return;
  }
  importOwnLook(this, path, ml::userStylesFolder(), [self = QPointer(this)](const std::string&) {
    if (self) {
      ui::showAlert(self, tr("The look is added. Open a photo to find it under \u201cMine\u201d."));
    }
  });
}

}  // namespace drawlume
