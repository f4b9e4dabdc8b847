#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "app/base_view_controller.h"
#include "editor/editor_effects.h"
#include "editor/editor_session.h"
#include "editor/own_looks.h"
#include "editor/photo_library.h"
#include "editor/style_picker_view.h"
#include "platform/imaging/image.h"
#include "platform/ui/image_view.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QSlider;

namespace Ui {
class EditorForm;
}

namespace drawlume {

namespace ui {
class ImageClipboard;
class ImageView;
class ProgressOverlay;
class SegmentedControl;
}  // namespace ui

// The screen on which a photo becomes art: a large preview, three tabs of looks in a thumbnail
// strip, black-and-white versions, the monochrome finish, tips, save and share.
//
// The work on the photo is its EditorSession's: this screen turns taps, keys and controls into the
// session's jobs and shows their outcomes. The preview shows the session's current result or a
// filter or version of it, and is what save and share hand on. One effect runs at a time, behind
// the overlay. The strength slider and the "Keep photo colours" toggle set the session's mix. The
// preview zooms and pans, and shows the photo while held or beside the result.
class EditorViewController : public BaseViewController, public StylePickerDataSource {
  Q_OBJECT

 public:
  explicit EditorViewController(QWidget* parent = nullptr,
                                EditorEffects effects = EditorEffects::standard());
  ~EditorViewController() override;

  // Screen elements from the form; the view hierarchy owns them.
  QPointer<ui::ImageView> imagePreviewView;
  QPointer<StylePickerView> collectionThemes;
  QPointer<QFrame> saveBlurView;
  QPointer<QAbstractButton> saveButton;
  QPointer<QFrame> closeBlurView;
  QPointer<QAbstractButton> closeButton;
  QPointer<QFrame> shareBlurView;
  QPointer<QAbstractButton> shareButton;
  QPointer<QFrame> infoBlurView;
  // Row of the picker entry last tapped in the current tab; −1 for none.
  std::int64_t selectedFilterIndex = -1;
  // The full-size photo, set before the screen is shown.
  ImagePtr imageFromMain;
  double cellSize = 100;
  QPointer<ui::SegmentedControl> segmentStyleOptions;
  QPointer<ui::SegmentedControl> versionControl;
  // How finely sketch and colour looks are drawn: Standard, High, Full.
  QPointer<ui::SegmentedControl> detailControl;
  QPointer<QSlider> strengthSlider;
  QPointer<QCheckBox> keepColoursCheck;
  QPointer<QAbstractButton> splitButton;
  QPointer<QAbstractButton> undoButton;
  QPointer<QAbstractButton> redoButton;

  // Actions.
  void segmentOptionChanged();
  void versionFilterSegmentChanged();
  void sketchFilter();
  void showInfo();
  void funOpenInfoAlert();
  void dimissEditor();
  void savePhoto();
  void share();
  void sharePhoto();
  // Puts the preview's picture on the clipboard and says "Copied" for a moment.
  void copyResult();
  // The print preview of the preview's picture, fitted to the page.
  void printResult();
  // Drags the preview's picture out of the window as a file (ui::makePictureDragData).
  void dragResultOut();
  // A picture other than the photo is shown and was not saved since it was made.
  bool hasUnsavedResult() const;
  // Runs `open`, which puts another photo in place of this one, at once when nothing would be
  // lost, after the user agrees when the result is unsaved; an effect that runs is cancelled.
  void confirmReplacingPhoto(std::function<void()> open);
  // Back to the previous current result and forward again.
  void undo();
  void redo();
  // The strength slider and the photo-colours toggle changed.
  void lookMixChanged();

  // The looks of the user's own in the "Mine" tab, shown while there are any.
  OwnLooks& ownLooks() { return *ownLooks_; }
  // Asks for the title and kind of the network at `source`, checks it and adds it to the user's
  // looks, then shows it in the "Mine" tab; an alert says why when it is refused.
  void addOwnLook(const std::filesystem::path& source);
  // Selects the "Mine" tab and the look of that name in it, once the styles folder has been read
  // again.
  void showOwnLook(const std::string& name);

  // The photo, its results and its jobs.
  EditorSession& session() { return *session_; }
  const EditorSession& session() const { return *session_; }

  // The picture the preview shows.
  ImagePtr previewImage() const;
  bool isLoaderShowing() const;
  // An effect runs: from the tap until its result is shown.
  bool isBusy() const { return session_->isBusy(); }
  // The look the current result is made from, before it is mixed with the photo.
  ImagePtr currentLook() const { return session_->currentLook(); }
  // A mix of the current look is being made or waits to be.
  bool isMixing() const { return session_->isMixing(); }

  void setPhotoLibrary(PhotoLibrary library) { photoLibrary_ = std::move(library); }
  void setClipboard(ui::ImageClipboard* clipboard) { clipboard_ = clipboard; }
  void setThumbnailLookup(ImageLookup lookup) { thumbnailLookup_ = std::move(lookup); }

  // StylePickerDataSource.
  int numberOfItems() const override;
  QSize sizeForItem(std::int64_t row) const override;
  void configureCell(MyCollectionViewCell& cell, std::int64_t row) const override;
  QString toolTipForItem(std::int64_t row) const override;
  QString descriptionForItem(std::int64_t row) const override;
  void didSelectItem(std::int64_t row) override;

  // The screen's messages in English; tr() gives them in the user's language.
  static constexpr const char* kApplyingEffectWithWait = QT_TRANSLATE_NOOP(
      "drawlume::EditorViewController", "Applying Effect\n It may take up to 2 minutes...");
  static constexpr const char* kApplyingEffect =
      QT_TRANSLATE_NOOP("drawlume::EditorViewController", "Applying Effect");
  static constexpr const char* kTipsTitle =
      QT_TRANSLATE_NOOP("drawlume::EditorViewController", "Tips for Best Sketch Results");
  static constexpr const char* kTipsText = QT_TRANSLATE_NOOP(
      "drawlume::EditorViewController",
      "\n1. Use a square photo for better framing.\n\n2. Make sure the face is clearly visible in "
      "the photo.\n\n3. Photos with head to chest are ideal — avoid full-body shots.\n\n4. "
      "Good lighting improves sketch quality.\n\n5. Avoid blurry or low-resolution images.");
  static constexpr const char* kTipsButton =
      QT_TRANSLATE_NOOP("drawlume::EditorViewController", "Got It");
  static constexpr const char* kPermissionAlert = QT_TRANSLATE_NOOP(
      "drawlume::EditorViewController",
      "Error while saving Photo. Please allow Write Permission for Photos App from device "
      "Settings.");
  static constexpr const char* kSaveErrorAlert =
      QT_TRANSLATE_NOOP("drawlume::EditorViewController", "Error while saving Photo.");
  static constexpr const char* kSavedAlert =
      QT_TRANSLATE_NOOP("drawlume::EditorViewController", "* Photo Saved Successfully *");
  static constexpr const char* kLookFailedAlert = QT_TRANSLATE_NOOP(
      "drawlume::EditorViewController",
      "This look could not be applied to the photo. The picture is unchanged.");
  static constexpr const char* kVersionFailedAlert = QT_TRANSLATE_NOOP(
      "drawlume::EditorViewController",
      "This black-and-white version could not be made. The picture is unchanged.");

 signals:
  // The overlay went away: an effect finished, or failed and said so.
  void loaderHidden();
  // A new mix of the current look is on the preview.
  void mixShown();

 protected:
  void viewDidLoad() override;
  void viewDidAppear() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The style sheet for the theme colour and the application's light or dark palette.
  void applyStyleSheet();
  void showLoader(const QString& text);
  // Once the session's job has ended and the overlay has gone.
  void loaderGone();
  void showPreview(ImagePtr image, ui::DisplayPicture display);
  // The preview's image at once; the view shows it once its pictures are made.
  void showPreviewWhenDrawn(ImagePtr image);
  void showOutcome(const ImagePtr& image, const ui::DisplayPicture& display,
                   EditorSession::Outcome outcome);
  void showFailure(EditorSession::Job job);
  void showMixControls(const LookMix& mix);
  // Names the preview after what it shows.
  void showPreviewTitle(const QString& title);
  // The title of the look a current result is made from: the entry that made it, the photo's
  // for none.
  QString titleOf(const ImagePtr& look) const;
  // Tab goes through the controls from top to bottom, each row from left to right.
  void orderFocus();
  // Whether the current tab has an entry `row`.
  bool isItem(std::int64_t row) const;
  // The fourth tab follows whether there are looks of the user's own.
  void updateMineTab();
  // Rename and Remove for the look of the user's own under `position` in the strip.
  void showOwnLookMenu(const QPoint& position);
  void askNewTitle(int row);
  void askRemoval(int row);
  void updateControls();
  void updateZoomLabel();
  QPixmap thumbnail(const QString& name) const;
  ui::DisplayTarget displayTarget() const;

  std::unique_ptr<Ui::EditorForm> form_;
  EditorSession* session_;
  OwnLooks* ownLooks_;
  // The look to show once the styles folder has been read again; empty for none.
  std::string ownLookToShow_;
  PhotoLibrary photoLibrary_;
  ui::ImageClipboard* clipboard_;
  ui::ProgressOverlay* overlay_ = nullptr;
  ImagePtr previewImage_;
  // The picture Save last wrote.
  ImagePtr savedImage_;
  ImageLookup thumbnailLookup_;
  std::optional<QColor> theme_;
  mutable QHash<QString, QPixmap> thumbnails_;
  // The title of the entry whose job runs, and of each look made, so a step back or forth names
  // its look again.
  QString pendingTitle_;
  std::vector<std::pair<std::weak_ptr<const Image>, QString>> lookTitles_;
};


// Runs `open`, which puts another photo in place of the one `shown` edits, as `shown` allows; at
// once when no editor is shown.
void replaceEditedPhoto(EditorViewController* shown, std::function<void()> open);

}  // namespace drawlume
