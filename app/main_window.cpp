#include "app/main_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QShortcut>
#include <QStandardPaths>
#include <QUrl>

#include "app/open_photo_view_controller.h"
#include "app/photo_opening.h"
#include "editor/editor_view_controller.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/screen_registry.h"

namespace drawlume {

namespace {

const QString kApplicationName = QStringLiteral("Drawlume");

// The first local file among dropped URLs, empty when there is none.
QString droppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), screens_(new ScreenStack(this)) {
  setObjectName(QStringLiteral("MainWindow"));
  setCentralWidget(screens_);
  setAcceptDrops(true);
  // Small enough for a 1280 × 720 screen with its panels.
  setMinimumSize(760, 520);

  auto* start = ui::instantiateScreen<OpenPhotoViewController>(QStringLiteral("Main"),
                                                               QStringLiteral("OpenPhotoViewController"));
  connect(start, &OpenPhotoViewController::importRequested, this, &MainWindow::importFromPhotoLibrary);
  screens_->present(start);

  auto* open = new QShortcut(QKeySequence::Open, this);
  connect(open, &QShortcut::activated, this, &MainWindow::importFromPhotoLibrary);
  connect(screens_, &ScreenStack::topScreenChanged, this, &MainWindow::updateTitle);
  updateTitle();
}

EditorViewController* MainWindow::editor() const {
  return qobject_cast<EditorViewController*>(screens_->topScreen());
}

void MainWindow::importFromPhotoLibrary() {
  auto* dialog = new QFileDialog(this, tr("Open Photo"),
                                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                 photoFileFilter());
  dialog->setObjectName(QStringLiteral("openPhotoDialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setWindowModality(Qt::WindowModal);
  connect(dialog, &QFileDialog::fileSelected, this, &MainWindow::openPhotoFile);
  dialog->open();
}

void MainWindow::openPhotoFile(const QString& path) {
  // A 12-megapixel JPEG takes longer to decode than the window may stall.
  ui::runInBackground([self = QPointer(this), path] {
    auto photo = openPhoto(path);
    ui::runOnMain([self, path, photo = std::move(photo)] {
      if (!self) return;
      if (!photo) {
        ui::showAlert(self, photo.error());
        return;
      }
      self->openEditor(*photo, path);
    });
  });
}

void MainWindow::openEditor(ImagePtr photo, const QString& path) {
  if (EditorViewController* previous = editor()) screens_->dismiss(previous);
  auto* editor = ui::instantiateScreen<EditorViewController>(QStringLiteral("Editor"),
                                                             QStringLiteral("EditorViewController"));
  editor->imageFromMain = std::move(photo);
  editor->setProperty("photoName", QFileInfo(path).fileName());
  screens_->present(editor);
  emit editorOpened(editor);
}

void MainWindow::updateTitle() {
  const EditorViewController* open = editor();
  const QString photo = open ? open->property("photoName").toString() : QString();
  setWindowTitle(photo.isEmpty() ? kApplicationName
                                 : QStringLiteral("%1 \u2014 %2").arg(photo, kApplicationName));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString file = droppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  openPhotoFile(file);
}

}  // namespace drawlume
