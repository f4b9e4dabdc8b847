#pragma once

#include <cstdint>
#include <memory>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/base_view_controller.h"
#include "platform/imaging/image.h"

class QFileDialog;
class QPushButton;

namespace Ui {
class MainOptionsForm;
}

namespace drawlume {

class AppDelegate;
class EditorViewController;
class GrowingButton;
class RecentMenu;

// The home screen, the window's root for the life of the process: three rows of sample pictures
// in a new arrangement at every launch, the import button and the settings button. A photo comes
// in through the file dialog, a drop on the window or the command line, and opens in the editor
// unchanged; one that cannot be read leaves the screen as it was and gets an alert saying why.
class MainOptionsViewController : public BaseViewController {
  Q_OBJECT

 public:
  // The running application's delegate must exist (AppDelegate::shared()).
  explicit MainOptionsViewController(QWidget* parent = nullptr);
  ~MainOptionsViewController() override;

  // The seed of the sample pictures' arrangement, drawn at random unless set before loading.
  void setPreviewSeed(std::uint32_t seed) { previewSeed_ = seed; }

  QPointer<QWidget> previewStack1;
  QPointer<QWidget> previewStack2;
  QPointer<QWidget> previewStack3;
  QPointer<GrowingButton> importButton;
  QPointer<QPushButton> settingsButton;
  // "Open Recent": the last ten photos opened (RecentMenu).
  QPointer<QPushButton> recentButton;
  RecentMenu* const recentMenu;
  // The file dialog of every import, configured again before each opening.
  QFileDialog* const imagePicker;
  AppDelegate& appDelegate;

  // The scale the import button starts at and when it grows to full size, after load.
  static constexpr qreal kImportButtonStartScale = 0.65;
  static constexpr int kImportButtonGrowDelayMs = 350;
  static constexpr int kImportButtonGrowMs = 350;

  void importFromPhotoLibrary();
  void settingsAction();
  void openSettings();
  void dismissSettings();
  // The user picked `path` in the file dialog, which has closed.
  void imagePickerControllerDidFinishPicking(const QString& path);
  void imagePickerControllerDidCancel();
  // Reads the photo in the background; the editor opens on it, or an alert says why it cannot.
  // The file dialog, a drop on the window and the command line all end here.
  void openPhotoFile(const QString& path);
  // Shows the photo at once, decoded at the window's size (PhotoPreviewScreen), until the editor
  // opens on it; nothing when it cannot be read that way. For the photo named at launch.
  void showPhotoPreview(const QString& path);
  // The editor's properties "photoName" and "photoPath" say which file it shows.
  void openEditor(ImagePtr image, const QString& path);

  void applicationWillEnterForeground();
  void applicationDidEnterBackground();

 signals:
  // An editor is on screen with a newly opened photo.
  void editorOpened(EditorViewController* editor);

 protected:
  void viewDidLoad() override;
  void viewDidAppear() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The sample pictures are made when the rows are first shown: a launch straight into the
  // editor never makes them.
  void fillPreviewRows();
  void growImportButton();
  void layOutPreviews();

  std::unique_ptr<Ui::MainOptionsForm> form_;
  std::uint32_t previewSeed_;
  bool previewsFilled_ = false;
};

}  // namespace drawlume
