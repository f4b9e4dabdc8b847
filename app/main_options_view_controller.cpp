/*
 * Runs the home screen and brings every photo into the editor. The dialog and the recent menu
 * first pass through replaceEditedPhoto, which is given the editor now presented, if there is one;
 * then openPhotoFile decodes in the background and returns to the main thread, where openEditor
 * presents the result or an alert is shown. The sample pictures take a separate path: they are
 * made at the first showing of their rows and resized with them. Work that may finish late holds a
 * QPointer, since the screen may be gone by then.
 */
#include "app/main_options_view_controller.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QEvent>
#include <QStandardPaths>

#include "app/app_delegate.h"
#include "app/growing_button.h"
#include "app/photo_opening.h"
#include "app/photo_preview_screen.h"
#include "app/preview_arrangement.h"
#include "app/recent_menu.h"
#include "app/recent_photos.h"
#include "app/sample_picture_view.h"
#include "editor/editor_view_controller.h"
#include "engagement/privacy_agreement.h"
#include "engagement/settings_vc.h"
#include "engagement/ump_helper.h"
#include "platform/system/defaults.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/file_dialog_keyboard.h"
#include "platform/ui/lifecycle.h"
#include "platform/ui/named_resources.h"
#include "platform/ui/screen_registry.h"
#include "platform/ui/screen_sized_preview.h"
#include "ui_Main.h"

namespace drawlume {

namespace {

// Pixels between neighbouring pictures, as layOutPreviews counts them.
constexpr int kPreviewSpacing = 12;
// The folder of the photo imported last, across runs.
constexpr const char* kLastImportFolderKey = "LastImportFolder";

}  // namespace

// The menu and the dialog are children of this screen and are deleted with it.
// AppDelegate::shared() stops the program when no delegate exists, so the reference is valid from
// here on.
MainOptionsViewController::MainOptionsViewController(QWidget* parent)
    : BaseViewController(parent),
      recentMenu(new RecentMenu(this)),
      imagePicker(new QFileDialog(this)),
      appDelegate(AppDelegate::shared()),
      form_(std::make_unique<Ui::MainOptionsForm>()),
      previewSeed_(std::random_device()()) {
  setObjectName(QStringLiteral("MainOptionsViewController"));
  imagePicker->setObjectName(QStringLiteral("imagePicker"));
  ui::handBackKeyboardOnClose(*imagePicker);
  form_->setupUi(this);
  previewStack1 = form_->previewStack1;
  previewStack2 = form_->previewStack2;
  previewStack3 = form_->previewStack3;
  importButton = form_->importButton;
  settingsButton = form_->settingsButton;
  recentButton = form_->recentButton;
  recentButton->setMenu(recentMenu);
  connect(recentMenu, &RecentMenu::importRequested, this,
          &MainOptionsViewController::importFromPhotoLibrary);
  connect(recentMenu, &RecentMenu::photoChosen, this, [this](const QString& path) {
    // The cast gives null when the presented screen is no editor, or when there is none. The photo
    // opens inside the callback, not here, and the callback checks that this screen still exists.
    replaceEditedPhoto(qobject_cast<EditorViewController*>(presentedScreen()),
                       [self = QPointer(this), path] {
                         if (self) self->openPhotoFile(path);
                       });
  });

  QFont title = form_->titleLabel->font();
  title.setPointSizeF(title.pointSizeF() * 2.2);
  title.setBold(true);
  form_->titleLabel->setFont(title);
  QFont large = importButton->font();
  large.setPointSizeF(large.pointSizeF() * 1.3);
  large.setBold(true);
  importButton->setFont(large);
  importButton->setDefault(true);
  // The colour is written into the style sheet once, as text; a later change of themeColor does
  // not reach the button.
  importButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white;"
                                             " border: none; border-radius: 12px; }")
                                  .arg(appDelegate.themeColor.name()));

  // The rows take the room the window leaves them; the pictures are sized to fit it.
  form_->previewRows->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // Without this and the ignored size policy, the fixed sides of the pictures would feed back into
  // the layout and keep the window from shrinking below them.
  form_->previewRows->layout()->setSizeConstraint(QLayout::SetNoConstraint);
  // The rows' own Show and Resize events are what eventFilter waits for, to make the pictures and
  // to size them.
  form_->previewRows->installEventFilter(this);

  connect(importButton, &QPushButton::clicked, this,
          &MainOptionsViewController::importFromPhotoLibrary);
  connect(settingsButton, &QPushButton::clicked, this, &MainOptionsViewController::settingsAction);
}

MainOptionsViewController::~MainOptionsViewController() = default;

void MainOptionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  ui::Lifecycle& lifecycle = ui::Lifecycle::instance();
  connect(&lifecycle, &ui::Lifecycle::willEnterForeground, this,
          &MainOptionsViewController::applicationWillEnterForeground);
  connect(&lifecycle, &ui::Lifecycle::didEnterBackground, this,
          &MainOptionsViewController::applicationDidEnterBackground);
  // Connected here, where the code runs once, because the same dialog is opened again for every
  // import; connecting at each opening would deliver a pick several times.
  connect(imagePicker, &QFileDialog::accepted, this, [this] {
    const QStringList files = imagePicker->selectedFiles();
    if (!files.isEmpty()) imagePickerControllerDidFinishPicking(files.first());
  });
  connect(imagePicker, &QFileDialog::rejected, this,
          &MainOptionsViewController::imagePickerControllerDidCancel);
  // Asked at load and again at each return to the foreground.
  checkPrivacyAgreement(this);
  growImportButton();
}

void MainOptionsViewController::viewDidAppear() {
  BaseViewController::viewDidAppear();
  // Runs at each showing that the program causes, not when the window system merely restores the
  // window.
  UMPHelper::shared().presentConsentForm(this);
}

void MainOptionsViewController::fillPreviewRows() {
  if (previewsFilled_) return;
  // Later Show events of the rows must not add a second set of pictures.
  previewsFilled_ = true;
  const std::vector<int> numbers = arrangePreviews(previewSeed_);
  const QWidget* rows[] = {previewStack1, previewStack2, previewStack3};
  // Runs on across the rows, so each picture takes the next number of the arrangement. The list
  // must hold at least as many numbers as the row lengths add up to, and rows one entry for each
  // length.
  std::size_t next = 0;
  for (std::size_t row = 0; row < kPreviewRowLengths.size(); ++row) {
    for (int i = 0; i < kPreviewRowLengths[row]; ++i) {
      auto* view = new SamplePictureView;
      const QString name = previewName(numbers[next++]);
      view->setObjectName(name);
      view->setPicture(ui::namedImage(name));
      rows[row]->layout()->addWidget(view);
    }
  }
  // A Resize that came before the pictures existed had nothing to size, so the new ones are sized
  // here.
  layOutPreviews();
}

void MainOptionsViewController::layOutPreviews() {
  // Five squares across the widest row and three rows down, with their spacing.
  const QSize room = form_->previewRows->size();
  // In a room of 1000 × 400, across is (1000 − 48) / 5 = 190 and down is (400 − 48) / 3 = 117, so
  // the side is 117. In a room of 100 × 60 both come out below 24, and 24 is used.
  const int across = (room.width() - 4 * kPreviewSpacing) / 5;
  const int down = (room.height() - 4 * kPreviewSpacing) / 3;
  const int side = std::max(24, std::min(across, down));
  for (QWidget* row : {previewStack1.data(), previewStack2.data(), previewStack3.data()}) {
    for (auto* view : row->findChildren<SamplePictureView*>()) view->setSide(side);
  }
}

bool MainOptionsViewController::eventFilter(QObject* watched, QEvent* event) {
  // The event is watched, not consumed: it still goes on to the rows through the base class.
  if (watched == form_->previewRows && event->type() == QEvent::Show) fillPreviewRows();
  if (watched == form_->previewRows && event->type() == QEvent::Resize) layOutPreviews();
  return BaseViewController::eventFilter(watched, event);
}

void MainOptionsViewController::growImportButton() {
  // Shrunk at once, so the button already has its small scale during the delay; the growth ends
  // about 700 ms after loading.
  importButton->setScale(kImportButtonStartScale);
  ui::runOnMainAfter(std::chrono::milliseconds(kImportButtonGrowDelayMs),
                     [button = importButton] {
                       // The button is captured as a QPointer, which turns null if the screen is
                       // destroyed during the delay.
                       if (!button) return;
                       // Animates the button's "scale" property by name. The button owns the
                       // animation, which deletes itself when done; OutBack carries the scale a
                       // little past 1.0 before it settles.
                       auto* grow = new QPropertyAnimation(button, "scale", button);
                       grow->setDuration(kImportButtonGrowMs);
                       grow->setStartValue(kImportButtonStartScale);
                       grow->setEndValue(1.0);
                       grow->setEasingCurve(QEasingCurve::OutBack);
                       grow->start(QAbstractAnimation::DeleteWhenStopped);
                     });
}

void MainOptionsViewController::importFromPhotoLibrary() {
  // The Pictures folder, or the home folder of a user who has none.
  QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!QDir(pictures).exists()) pictures = QDir::homePath();
  imagePicker->setWindowTitle(tr("Import Photo"));
  imagePicker->setWindowModality(Qt::WindowModal);
  imagePicker->setAcceptMode(QFileDialog::AcceptOpen);
  imagePicker->setFileMode(QFileDialog::ExistingFile);
  imagePicker->setNameFilter(photoFileFilter());
  const QString lastFolder =
      system::Defaults::standard().text(QLatin1String(kLastImportFolderKey));
  // The remembered folder may have been deleted or unmounted since the last run, so it is used
  // only while it exists.
  imagePicker->setDirectory(!lastFolder.isEmpty() && QDir(lastFolder).exists() ? lastFolder
                                                                               : pictures);
  // The folders of the recent photos, in the dialog's list of folders.
  QStringList recentFolders;
  for (const QString& photo : RecentPhotos(system::Defaults::standard()).paths()) {
    const QString folder = QFileInfo(photo).absolutePath();
    // Keeps the order of the recent photos and lists each folder once: photos in A, B and A again
    // give A, B.
    if (!recentFolders.contains(folder)) recentFolders << folder;
  }
  imagePicker->setHistory(recentFolders);
  imagePicker->selectFile(QString());
  // Returns at once; the choice arrives later through the accepted and rejected connections made
  // in viewDidLoad.
  imagePicker->open();
}

void MainOptionsViewController::imagePickerControllerDidFinishPicking(const QString& path) {
  // Remembered before the photo is replaced or read, so the folder is kept whatever comes of
  // either.
  system::Defaults::standard().setText(QLatin1String(kLastImportFolderKey),
                                       QFileInfo(path).absolutePath());
  replaceEditedPhoto(qobject_cast<EditorViewController*>(presentedScreen()),
                     [self = QPointer(this), path] {
                       if (self) self->openPhotoFile(path);
                     });
}

void MainOptionsViewController::imagePickerControllerDidCancel() {}

void MainOptionsViewController::openPhotoFile(const QString& path) {
  // A 12-megapixel JPEG takes longer to decode than the window may stall.
  ui::runInBackground([self = QPointer(this), path] {
    // Runs off the main thread and touches no widget. The result, a photo or an error, is moved to
    // the main thread, and self is tested there, where the screen is used.
    auto photo = openPhoto(path);
    ui::runOnMain([self, path, photo = std::move(photo)] {
      if (!self) return;
      if (!photo) {
        // Only the launch preview is taken away, since it stands for a photo that cannot open; an
        // editor showing another photo stays under the alert.
        if (qobject_cast<PhotoPreviewScreen*>(self->presentedScreen())) {
          self->dismissPresentedScreen();
        }
        self->showAlert(photo.error());
        return;
      }
      self->openEditor(*photo, path);
    });
  });
}

void MainOptionsViewController::showPhotoPreview(const QString& path) {
  const QWidget* shownIn = window();
  // The decode is sized in device pixels: a window of 1000 × 700 at a ratio of 2 asks for 2000 ×
  // 1400. Giving the image the same ratio afterwards makes it draw at 1000 × 700 again.
  QImage preview = ui::readScreenSizedPreview(path, shownIn->size() * shownIn->devicePixelRatio());
  // No alert here: openPhotoFile reads the same photo later in the launch and reports a failure.
  if (preview.isNull()) return;
  preview.setDevicePixelRatio(shownIn->devicePixelRatio());
  presentScreen(new PhotoPreviewScreen(std::move(preview)));
}

void MainOptionsViewController::openEditor(ImagePtr image, const QString& path) {
  auto* editor = ui::instantiateScreen<EditorViewController>(
      QStringLiteral("Editor"), QStringLiteral("EditorViewController"));
  // The image and both properties are set before presentScreen, because showing the editor loads
  // it and the window's title is read from these properties.
  editor->imageFromMain = std::move(image);
  editor->setProperty("photoName", QFileInfo(path).fileName());
  editor->setProperty("photoPath", path);
  rememberOpenedPhoto(path);
  // Also dismisses the screen presented before, be it the launch preview or an earlier editor.
  presentScreen(editor);
  emit editorOpened(editor);
}

void MainOptionsViewController::settingsAction() { openSettings(); }

void MainOptionsViewController::openSettings() { presentScreen(new SettingsContainer); }

void MainOptionsViewController::dismissSettings() { dismissPresentedScreen(); }

void MainOptionsViewController::applicationWillEnterForeground() {
  checkPrivacyAgreement(this);
}

void MainOptionsViewController::applicationDidEnterBackground() {}

}  // namespace drawlume
