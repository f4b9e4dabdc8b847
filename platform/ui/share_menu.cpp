/*
 * Offers a picture to the clipboard, to a file the user picks, to other programs and to drag and
 * drop. Save As encodes straight to the chosen path, while the viewer and e-mail entries go
 * through withSharedCopy, which writes a cached copy in the background and returns to the main
 * thread with its path. Dragging uses the same kind of copy but writes it on the calling thread.
 * Copy writes no file.
 */
#include "platform/ui/share_menu.h"

#include <filesystem>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/imaging/codec.h"
#include "platform/imaging/codec_qt.h"
#include "platform/ui/brief_note.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/file_dialog_keyboard.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/picture_files.h"
#include "platform/ui/shared_copies.h"

namespace drawlume::ui {

namespace {

// The clean-up in shared_copies.cpp recognises copies by this stem; change it there too, or old
// copies are never removed.
constexpr const char* kSharedStem = "Drawlume";

// A copy for another program to read: in the cache folder, kept after Drawlume quits, because a
// viewer or mail program may read it only after we are gone (removed a day later, at a start).
std::expected<std::filesystem::path, std::string> writeSharedCopy(const Image& image,
                                                                   const PhotoMetadata& photo) {
  const QString folder = toQString(sharedCopiesFolder());
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(folder)) return std::unexpected(std::string("cannot create ") + folder.toStdString());
  return writeNewPicture(image, folder.toStdString(), kSharedStem, QDateTime::currentDateTime(),
                         {.metadata = photo, .kept = MetadataKept::WithoutLocation});
}

// Writes a shared copy in the background and hands its path to `use` on the main thread; a failure
// becomes an alert over `presenter`.
void withSharedCopy(QWidget* presenter, ImagePtr image, const PhotoMetadata& photo,
                    std::function<void(const QString&)> use) {
  // Encoding can outlast the widget, so the presenter is held as a QPointer, which turns null when
  // the widget is destroyed.
  runInBackground([presenter = QPointer(presenter), image = std::move(image), photo,
                   use = std::move(use)] {
    auto written = writeSharedCopy(*image, photo);
    if (!written) {
      showAlert(presenter, QObject::tr("Could not share the picture: %1")
                               .arg(QString::fromStdString(written.error())));
      return;
    }
    // `use` starts other programs through Qt's desktop services, so it runs on the main thread and
    // only once the file is complete.
    runOnMain([path = toQString(*written), use] { use(path); });
  });
}

void saveAs(QWidget* presenter, ImagePtr image, const PhotoMetadata& photo) {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The suggested extension follows the picture: .png when some pixel is transparent, .jpg
  // otherwise.
  const QString suggested = QStringLiteral("%1/%2%3").arg(
      pictures, QLatin1String(kSharedStem), QString::fromStdString(pictureExtension(*image)));
  auto* dialog = new QFileDialog(presenter ? presenter->window() : nullptr,
                                 QObject::tr("Save Picture As"), suggested,
                                 QObject::tr("Pictures (*.jpg *.jpeg *.png *.webp)"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setWindowModality(Qt::WindowModal);
  handBackKeyboardOnClose(*dialog);
  // open() below returns at once and the choice arrives later, so the handler captures everything
  // it needs by value. The connection ends with the dialog.
  QObject::connect(dialog, &QFileDialog::fileSelected, [presenter = QPointer(presenter), image,
                                                        photo](const QString& chosen) {
    std::filesystem::path target = chosen.toStdString();
    if (!hasEncodableExtension(target)) target += pictureExtension(*image);
    // The dialog has asked before replacing an existing file.
    runInBackground([presenter, image, target, photo] {
      auto written = encodeImageFile(*image, target, kSavedJpegQuality, ExistingFile::Replace,
                                     {.metadata = photo, .kept = MetadataKept::All});
      if (!written) {
        showAlert(presenter, QObject::tr("Could not save \"%1\": %2")
                                 .arg(toQString(target), QString::fromStdString(written.error())));
      }
    });
  });
  dialog->open();
}

}  // namespace

void SystemClipboard::setImage(const QImage& image) {
  auto* data = new QMimeData;
  data->setImageData(image);
  // The clipboard takes ownership of the data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

// The actions keep a reference to `clipboard`, not a copy: it must outlive the menu.
QMenu* makeShareMenu(QWidget* parent, ImagePtr image, ImageClipboard& clipboard,
                     const PhotoMetadata& photo) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("shareMenu"));
  // The menu is deleted once it closes, so callers must not keep the pointer beyond that.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<QWidget> presenter(parent);

  menu->addAction(QObject::tr("Copy"), [presenter, image, &clipboard] {
    clipboard.setImage(uprightQImage(*image));
    showBriefNote(presenter, QObject::tr("Copied"));
  });
  menu->addAction(QObject::tr("Save As…"),
                  [presenter, image, photo] { saveAs(presenter, image, photo); });
  menu->addAction(QObject::tr("Open With Viewer"), [presenter, image, photo] {
    withSharedCopy(presenter, image, photo, [](const QString& path) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    });
  });
  // Looked up each time a menu is built; without the helper the e-mail entry is left out.
  const QString mailer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (!mailer.isEmpty()) {
    menu->addAction(QObject::tr("E-mail…"), [presenter, image, mailer, photo] {
      withSharedCopy(presenter, image, photo, [mailer](const QString& path) {
        // Detached, so the mail helper can go on after Drawlume quits. The path is an argument of
        // its own and needs no quoting for spaces.
        QProcess::startDetached(mailer, {QStringLiteral("--attach"), path});
      });
    });
  }
  return menu;
}

// Blocks until the file is written, since the drag data needs its address from the start. The
// caller owns the result until it hands it to a drag.
QMimeData* makePictureDragData(const Image& image, const PhotoMetadata& photo, QString* error) {
  const auto written = writeSharedCopy(image, photo);
  if (!written) {
    if (error) *error = QString::fromStdString(written.error());
    return nullptr;
  }
  auto* data = new QMimeData;
  // File managers can take the address, while programs that accept pictures can take the pixels
  // directly.
  data->setUrls({QUrl::fromLocalFile(toQString(*written))});
  data->setImageData(uprightQImage(image));
  return data;
}

void showShareMenu(QWidget* anchor, ImagePtr image, ImageClipboard& clipboard,
                   const PhotoMetadata& photo) {
  QMenu* menu = makeShareMenu(anchor, std::move(image), clipboard, photo);
  // In the anchor's own coordinates: an 80 x 30 button gives (0, 29), its lower left corner.
  const QPoint at = anchor->rect().isEmpty() ? anchor->rect().center() : anchor->rect().bottomLeft();
  menu->popup(anchor->mapToGlobal(at));
}

}  // namespace drawlume::ui
