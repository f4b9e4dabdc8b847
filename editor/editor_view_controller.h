#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "app/base_view_controller.h"
#include "editor/editor_effects.h"
#include "editor/image_slot.h"
#include "editor/photo_library.h"
#include "editor/result_history.h"
#include "editor/style_picker_view.h"
#include "engine/catalogue.h"
#include "engine/detail_level.h"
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
// Two images drive it. The current result (`mlCreatedImage`) is the photo at first and then the
// last sketch, colour or monochrome outcome; filters and versions are always computed from it, so
// they never stack. The preview shows the current result or a picture derived from it, and is what
// save and share hand on. One effect runs at a time, off the main thread, behind the overlay.
//
// The current result is the look mixed with the photo as the strength slider and the "Keep photo
// colours" toggle say (at their defaults, the look itself); the mix is redone in the background
// while the slider moves, without running the look again. Undo and redo step through the last
// results. The preview zooms and pans, and shows the photo while held or beside the result.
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
  // The working copy and the current result, published whole because background jobs read them
  // while the main thread writes them. Jobs hold the slots, never the screen.
  const ImageSlot image512FromMain = makeImageSlot();
  const ImageSlot mlCreatedImage = makeImageSlot();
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
  std::array<SketchStyle, caseCount<SketchStyle>()> sketchStyleArray = allCases<SketchStyle>();
  std::array<NewColorStyle, caseCount<NewColorStyle>()> colorStyleArray = allCases<NewColorStyle>();
  std::array<NewColorStyleString, caseCount<NewColorStyleString>()> colorStyleStrings =
      allCases<NewColorStyleString>();
  std::array<SketchStyleString, caseCount<SketchStyleString>()> sketchStyleStrings =
      allCases<SketchStyleString>();
  std::array<FilterTypes, caseCount<FilterTypes>()> filtersArray = allCases<FilterTypes>();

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
  // Puts the preview's picture on the clipboard.
  void copyResult();
  // A picture other than the photo is shown and was not saved since it was made.
  bool hasUnsavedResult() const;
  // Runs `open`, which puts another photo in place of this one, at once when nothing would be
  // lost, after the user agrees when the result is unsaved, and never while an effect runs.
  void confirmReplacingPhoto(std::function<void()> open);
  // Back to the previous current result and forward again.
  void undo();
  void redo();
  // The strength slider and the photo-colours toggle changed.
  void lookMixChanged();
  // The colour runner's outcome, on the main thread; none means the look could not be applied.
  // `display` is the preview's picture of it when already made.
  void colorStyleFinished(ImagePtr result, ui::DisplayPicture display = {});

  // The working copy, made on the spot when the background preparation has not finished. Safe on
  // any thread.
  ImagePtr currentImage512() const;

  // The picture the preview shows.
  ImagePtr previewImage() const;
  bool isLoaderShowing() const;
  // An effect runs: from the tap until its result is shown.
  bool isBusy() const { return busy_; }
  // The look the current result is made from, before it is mixed with the photo.
  ImagePtr currentLook() const { return history_.current().look; }
  // A mix of the current look is being made or waits to be.
  bool isMixing() const { return mixRunning_; }

  void setPhotoLibrary(PhotoLibrary library) { photoLibrary_ = std::move(library); }
  void setClipboard(ui::ImageClipboard* clipboard) { clipboard_ = clipboard; }
  void setThumbnailLookup(ImageLookup lookup) { thumbnailLookup_ = std::move(lookup); }

  // StylePickerDataSource.
  int numberOfItems() const override;
  QSize sizeForItem(std::int64_t row) const override;
  void configureCell(MyCollectionViewCell& cell, std::int64_t row) const override;
  QString toolTipForItem(std::int64_t row) const override;
  void didSelectItem(std::int64_t row) override;

  static const QString kApplyingEffectWithWait;
  static const QString kApplyingEffect;
  static const QString kTipsTitle;
  static const QString kTipsText;
  static const QString kTipsButton;
  static const QString kPermissionAlert;
  static const QString kSaveErrorAlert;
  static const QString kSavedAlert;
  static const QString kLookFailedAlert;
  static const QString kVersionFailedAlert;

 signals:
  // The overlay went away: an effect finished, or failed and said so.
  void loaderHidden();
  // A new mix of the current look is on the preview.
  void mixShown();

 protected:
  void viewDidLoad() override;
  void viewDidAppear() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showLoader(const QString& text);
  void hideLoader();
  void prepareImage512();
  // `display` is made in the background beforehand.
  void showPreview(ImagePtr image, ui::DisplayPicture display);
  void showResult(ImagePtr image, ui::DisplayPicture display);
  // The preview's image at once; the view shows it once its pictures are made.
  void showPreviewWhenDrawn(ImagePtr image);
  void lookFailed();
  void runSketchStyle(std::int64_t row);
  void runColorStyle(std::int64_t row);
  void runFilter(std::int64_t row);
  void finishLook(ImagePtr result, ui::DisplayPicture display);
  void restoreStep(const ResultStep& step);
  void startMix();
  void showMixControls(const LookMix& mix);
  void updateControls();
  void updateZoomLabel();
  ImagePtr mixPhoto() const { return uprightPhoto_ ? uprightPhoto_ : imageFromMain; }
  QPixmap thumbnail(const QString& name) const;
  ui::DisplayTarget displayTarget() const;

  std::unique_ptr<Ui::EditorForm> form_;
  EditorEffects effects_;
  PhotoLibrary photoLibrary_;
  ui::ImageClipboard* clipboard_;
  ui::ProgressOverlay* overlay_ = nullptr;
  ImagePtr previewImage_;
  // The picture Save last wrote.
  ImagePtr savedImage_;
  // Set at once when an effect starts, so a second tap arriving before the overlay's queued show
  // still finds the editor busy.
  bool busy_ = false;
  ImageLookup thumbnailLookup_;
  ResultHistory history_{{nullptr, {}}};
  LookMix mix_;
  DetailLevel detail_ = DetailLevel::Standard;
  // The photo with its pixels turned upright, for mixing; none until made.
  ImagePtr uprightPhoto_;
  // The current look in the photo's colours, kept while the toggle is on so the slider only mixes.
  ImagePtr colouredLook_;
  ImagePtr colouredFrom_;
  // The photo and the current look at the preview's size, to mix the preview's picture from.
  ImagePtr photoDisplay_;
  ImagePtr lookDisplay_;
  ImagePtr lookDisplayFrom_;
  bool mixRunning_ = false;
  bool mixPending_ = false;
  // A look's overlay stays up until its mix is shown.
  bool mixHidesLoader_ = false;
  // Counts changes of the current look, so a mix made for an older one is dropped.
  std::uint64_t lookGeneration_ = 0;
  std::optional<QColor> theme_;
  mutable QHash<QString, QPixmap> thumbnails_;
};


}  // namespace drawlume
