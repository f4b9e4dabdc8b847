#include "editor/editor_view_controller.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

#include "editor/gradient_overlay.h"
#include "editor/picker_items.h"
#include "editor/replace_question.h"
#include "editor/working_copy.h"
#include "filters/look_mix.h"
#include "platform/imaging/orientation.h"
#include "platform/console/console.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/image_view.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/named_resources.h"
#include "platform/ui/picture_files.h"
#include "platform/ui/progress_overlay.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/share_menu.h"
#include "platform/ui/wrapping_row_layout.h"
#include "ui_Editor.h"

namespace drawlume {

const QString EditorViewController::kApplyingEffectWithWait =
    QStringLiteral("Applying Effect\n It may take up to 2 minutes...");
const QString EditorViewController::kApplyingEffect = QStringLiteral("Applying Effect");
const QString EditorViewController::kTipsTitle = QStringLiteral("Tips for Best Sketch Results");
const QString EditorViewController::kTipsText = QString::fromUtf8(
    "\n1. Use a square photo for better framing.\n\n2. Make sure the face is clearly visible in the "
    "photo.\n\n3. Photos with head to chest are ideal \u2014 avoid full-body shots.\n\n4. Good "
    "lighting improves sketch quality.\n\n5. Avoid blurry or low-resolution images.");
const QString EditorViewController::kTipsButton = QStringLiteral("Got It");
const QString EditorViewController::kPermissionAlert = QStringLiteral(
    "Error while saving Photo. Please allow Write Permission for Photos App from device Settings.");
const QString EditorViewController::kSaveErrorAlert = QStringLiteral("Error while saving Photo.");
const QString EditorViewController::kSavedAlert = QStringLiteral("* Photo Saved Successfully *");
const QString EditorViewController::kLookFailedAlert =
    QStringLiteral("This look could not be applied to the photo. The picture is unchanged.");
const QString EditorViewController::kVersionFailedAlert =
    QStringLiteral("This black-and-white version could not be made. The picture is unchanged.");

namespace {

constexpr int kSketchSegment = 0;
constexpr int kColorSegment = 1;
constexpr int kFilterSegment = 2;
// Lets the overlay reach the screen before the version work starts.
constexpr std::chrono::milliseconds kVersionDelay{50};

using Self = QPointer<EditorViewController>;

// An alert over the editor from any thread: the hop happens before the screen is touched, so a
// screen closed in the meantime is simply not alerted.
void alertFrom(const Self& self, const QString& message) {
  ui::runOnMain([self, message] {
    if (self) self->showAlert(message);
  });
}

// Hands a colour look's outcome from the runner's thread to the editor on the main thread, with
// the picture the preview will draw made here, off the main thread.
class ColorResultForwarder final : public ColorStyleDelegate {
 public:
  ColorResultForwarder(Self editor, ui::DisplayTarget target)
      : editor_(std::move(editor)), target_(target) {}
  void colorStyleFinished(ImagePtr image) override {
    ui::DisplayPicture display =
        image ? ui::makeDisplayPicture(*image, target_) : ui::DisplayPicture{};
    ui::runOnMain([editor = editor_, image = std::move(image), display = std::move(display)] {
      if (editor) editor->colorStyleFinished(image, display);
    });
  }

 private:
  Self editor_;
  ui::DisplayTarget target_;
};

// A display picture as an image, so the mix can be made at the preview's size as well.
ImagePtr imageOfDisplay(const QImage& display) {
  if (display.isNull()) return nullptr;
  const bool opaque = !display.hasAlphaChannel();
  const QImage bgra =
      display.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  cv::Mat pixels;
  cv::Mat(bgra.height(), bgra.width(), CV_8UC4, const_cast<uchar*>(bgra.constBits()),
          static_cast<std::size_t>(bgra.bytesPerLine()))
      .copyTo(pixels);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(pixels), opaque));
}

QString tipsAsRichText(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

}  // namespace

EditorViewController::EditorViewController(QWidget* parent, EditorEffects effects)
    : BaseViewController(parent),
      form_(std::make_unique<Ui::EditorForm>()),
      effects_(std::move(effects)),
      photoLibrary_(PhotoLibrary::standard()),
      thumbnailLookup_(&ui::namedImage),
      theme_(ui::namedColor(ui::kThemeColorName)) {
  static ui::SystemClipboard systemClipboard;
  clipboard_ = &systemClipboard;
  setObjectName(QStringLiteral("EditorViewController"));
  form_->setupUi(this);
  imagePreviewView = form_->imagePreviewView;
  collectionThemes = form_->collectionThemes;
  saveBlurView = form_->saveBlurView;
  saveButton = form_->saveButton;
  closeBlurView = form_->closeBlurView;
  closeButton = form_->closeButton;
  shareBlurView = form_->shareBlurView;
  shareButton = form_->shareButton;
  infoBlurView = form_->infoBlurView;
  segmentStyleOptions = form_->segmentStyleOptions;
  versionControl = form_->versionControl;
  detailControl = form_->detailControl;
  strengthSlider = form_->strengthSlider;
  keepColoursCheck = form_->keepColoursCheck;
  splitButton = form_->splitButton;
  undoButton = form_->undoButton;
  redoButton = form_->redoButton;

  // Where the window is too narrow for a row of controls, its groups wrap onto a second row
  // rather than squeezing into one another; the actions keep to the right edge.
  auto* top = new ui::WrappingRowLayout(form_->topBar);
  top->addWidget(form_->historyGroup);
  top->addWidget(form_->viewGroup);
  top->addWidget(form_->actionGroup);
  top->setAlignment(form_->actionGroup, Qt::AlignRight);
  auto* controls = new ui::WrappingRowLayout(form_->controlRow, 10);
  controls->addWidget(form_->mixGroup);
  controls->addWidget(form_->versionGroup);
  controls->setAlignment(form_->versionGroup, Qt::AlignRight);

  // Whoever gives the screen the focus (the window opening it, a page closing over it) gives it to
  // the strip, so the arrow keys move along it at once.
  setFocusProxy(collectionThemes);

  segmentStyleOptions->setSegments({tr("Sketch"), tr("Color"), tr("Filters")});
  segmentStyleOptions->setSelectedSegmentIndex(kSketchSegment);
  versionControl->setSegments({tr("Original"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
  versionControl->setSelectedSegmentIndex(0);

  connect(segmentStyleOptions, &ui::SegmentedControl::valueChanged, this,
          &EditorViewController::segmentOptionChanged);
  connect(versionControl, &ui::SegmentedControl::valueChanged, this,
          &EditorViewController::versionFilterSegmentChanged);
  connect(closeButton, &QAbstractButton::clicked, this, &EditorViewController::dimissEditor);
  connect(saveButton, &QAbstractButton::clicked, this, &EditorViewController::savePhoto);
  connect(shareButton, &QAbstractButton::clicked, this, &EditorViewController::share);
  connect(form_->infoButton, &QAbstractButton::clicked, this, &EditorViewController::showInfo);
  connect(form_->monochromeButton, &QAbstractButton::clicked, this,
          &EditorViewController::sketchFilter);

  detailControl->setSegments({tr("Standard"), tr("High"), tr("Full")});
  detailControl->setSelectedSegmentIndex(static_cast<int>(DetailLevel::Standard));
  connect(detailControl, &ui::SegmentedControl::valueChanged, this, [this] {
    detail_ = kDetailLevels[static_cast<std::size_t>(
        std::clamp(detailControl->selectedSegmentIndex(), 0, int(kDetailLevels.size()) - 1))];
  });

  strengthSlider->setRange(kMinLookStrength, kMaxLookStrength);
  strengthSlider->setPageStep(10);
  strengthSlider->setValue(kDefaultLookStrength);
  connect(strengthSlider, &QSlider::valueChanged, this, &EditorViewController::lookMixChanged);
  connect(keepColoursCheck, &QCheckBox::toggled, this, &EditorViewController::lookMixChanged);
  connect(undoButton, &QAbstractButton::clicked, this, &EditorViewController::undo);
  connect(redoButton, &QAbstractButton::clicked, this, &EditorViewController::redo);
  connect(splitButton, &QAbstractButton::toggled, imagePreviewView, &ui::ImageView::setSplit);
  connect(form_->fitButton, &QAbstractButton::clicked, imagePreviewView,
          &ui::ImageView::fitToView);
  connect(form_->actualSizeButton, &QAbstractButton::clicked, this,
          [this] { imagePreviewView->zoomTo(1.0, imagePreviewView->keyboardAnchor()); });
  connect(imagePreviewView, &ui::ImageView::zoomChanged, this,
          &EditorViewController::updateZoomLabel);

  // Shortcuts reach the screen past the overlay, which only holds the focus: the actions they start
  // ignore them while an effect runs, so nothing acts on the picture the effect is replacing.
  const auto addShortcut = [this](const QKeySequence& keys, void (EditorViewController::*action)()) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  addShortcut(QKeySequence(Qt::Key_Escape), &EditorViewController::dimissEditor);
  addShortcut(QKeySequence::Save, &EditorViewController::savePhoto);
  addShortcut(QKeySequence::Copy, &EditorViewController::copyResult);
  addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &EditorViewController::undo);
  addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &EditorViewController::redo);
  const auto addZoomShortcut = [this](const QKeySequence& keys, auto zoom) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, zoom] {
      if (!busy_) zoom(*imagePreviewView, imagePreviewView->keyboardAnchor());
    });
  };
  const auto zoomIn = [](ui::ImageView& view, QPointF at) {
    view.zoomBy(ui::ImageView::kZoomStep, at);
  };
  const auto zoomOut = [](ui::ImageView& view, QPointF at) {
    view.zoomBy(1 / ui::ImageView::kZoomStep, at);
  };
  // Ctrl with the plus key, with or without Shift, and with the equals key it shares.
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), zoomIn);
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus), zoomIn);
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), zoomIn);
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), zoomOut);
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_0),
                  [](ui::ImageView& view, QPointF) { view.fitToView(); });
  addZoomShortcut(QKeySequence(Qt::CTRL | Qt::Key_1),
                  [](ui::ImageView& view, QPointF at) { view.zoomTo(1.0, at); });
  // Holding the backslash key shows the photo: seen by the application before any control can
  // take it, and only while this screen has the focus.
  qApp->installEventFilter(this);

  overlay_ = new ui::ProgressOverlay(this);
}

EditorViewController::~EditorViewController() = default;

void EditorViewController::viewDidLoad() {
  // The form fixes the strip's height; the layout is settled now so that height can be read.
  layout()->activate();
  // The strip puts its spacing above and below the row as well, so an item is the height less
  // both. The strip has no frame; its viewport takes its size only once it is shown.
  cellSize = collectionThemes->height() - 2 * collectionThemes->spacing();
  collectionThemes->setDataSource(this);
  previewImage_ = imageFromMain;
  mlCreatedImage->store(imageFromMain);
  history_ = ResultHistory({imageFromMain, {}});
  updateControls();
  // Turning and shrinking a 12-megapixel photo for the preview is work for the background, and
  // so is turning it upright for mixing with looks.
  if (imageFromMain) {
    ui::runInBackground([self = Self(this), photo = imageFromMain, target = displayTarget()] {
      ui::DisplayPicture display = ui::makeDisplayPicture(*photo, target);
      ImagePtr upright = photo;
      if (photo->orientation() != Orientation::Up) {
        const cv::Mat stored = photo->storedPixels();
        if (!stored.empty()) {
          upright = std::make_shared<const Image>(std::make_shared<const Bitmap>(
              applyOrientation(stored, photo->orientation()), photo->isOpaque()));
        }
      }
      ui::runOnMain([self, photo, upright, display = std::move(display)] {
        if (!self) return;
        self->uprightPhoto_ = upright;
        self->photoDisplay_ = imageOfDisplay(display.display);
        self->imagePreviewView->setComparisonImage(photo, display);
        if (self->previewImage_ == photo) self->imagePreviewView->setImage(photo, display);
      });
    });
  }
  collectionThemes->reloadData();
  collectionThemes->scrollToFirstItem();
  const QString theme = theme_.value_or(palette().color(QPalette::Highlight)).name();
  setStyleSheet(QStringLiteral(
                    "QFrame#closeBlurView, QFrame#saveBlurView, QFrame#shareBlurView,"
                    " QFrame#infoBlurView, QFrame#monochromeBlurView {"
                    "  background: rgba(255, 255, 255, 26); border-radius: 5px; }"
                    "QToolButton { border: none; border-radius: 5px; padding: 7px 16px; }"
                    "QToolButton:hover { background: rgba(255, 255, 255, 40); }"
                    "QToolButton#saveButton { background: %1; color: white; }"
                    "QToolButton:checked { background: %1; color: white; }"
                    "QToolButton:disabled { color: rgba(255, 255, 255, 90); }"
                    "QLabel#zoomLabel { color: rgba(255, 255, 255, 150); }"
                    "QToolButton[segmentPosition] { background: rgba(255, 255, 255, 22);"
                    "  border-radius: 0; padding: 6px 14px; }"
                    "QToolButton[segmentPosition=\"first\"] { border-top-left-radius: 7px;"
                    "  border-bottom-left-radius: 7px; }"
                    "QToolButton[segmentPosition=\"last\"] { border-top-right-radius: 7px;"
                    "  border-bottom-right-radius: 7px; }"
                    "QToolButton[segmentPosition]:checked { background: %1; color: white; }"
                    "QListView#collectionThemes { background: rgba(255, 255, 255, 14);"
                    "  border-radius: 10px; }")
                    .arg(theme));
  prepareImage512();
}

void EditorViewController::viewDidAppear() {
  collectionThemes->setFocus(Qt::OtherFocusReason);
  if (!imageFromMain) return;
  const std::filesystem::path documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  ui::runInBackground([photo = imageFromMain, documents] { exportGradientOverlay(*photo, documents); });
}

void EditorViewController::prepareImage512() {
  // The job holds the slot weakly: when the screen has gone, so has the slot, and it stops.
  ui::runInBackground([slot = std::weak_ptr(image512FromMain), photo = imageFromMain] {
    if (!photo || slot.expired()) return;
    ImagePtr working = makeWorkingCopy(*photo);
    if (const ImageSlot target = slot.lock()) target->store(std::move(working));
  });
}

ImagePtr EditorViewController::currentImage512() const {
  return drawlume::currentImage512(image512FromMain, imageFromMain);
}

ImagePtr EditorViewController::previewImage() const { return previewImage_; }

bool EditorViewController::isLoaderShowing() const { return overlay_->isShowing(); }

ui::DisplayTarget EditorViewController::displayTarget() const {
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  const QSize bound = shown ? shown->size() * shown->devicePixelRatio() : QSize(3840, 3840);
  return imagePreviewView->displayTarget(bound);
}

// The overlay itself keeps every click and key from the controls beneath. Disabling the screen as
// well would restyle each of its controls twice per effect, which stalls the window for longer
// than a frame.
void EditorViewController::showLoader(const QString& text) {
  busy_ = true;
  overlay_->showStatus(text);
}

void EditorViewController::hideLoader() {
  overlay_->dismiss();
  ui::runOnMain([self = Self(this)] {
    if (!self) return;
    self->busy_ = false;
    self->collectionThemes->setFocus(Qt::OtherFocusReason);
    emit self->loaderHidden();
  });
}

void EditorViewController::showPreview(ImagePtr image, ui::DisplayPicture display) {
  previewImage_ = image;
  imagePreviewView->setImage(std::move(image), std::move(display));
}

// The preview's pictures of a 12-megapixel picture take longer than a frame to shrink, so they are
// made in the background and the view changes when they are ready, unless something else has been
// shown by then.
void EditorViewController::showPreviewWhenDrawn(ImagePtr image) {
  previewImage_ = image;
  ui::runInBackground([self = Self(this), image = std::move(image), target = displayTarget()] {
    ui::DisplayPicture display = ui::makeDisplayPicture(*image, target);
    ui::runOnMain([self, image, display = std::move(display)] {
      if (self && self->previewImage_ == image) self->imagePreviewView->setImage(image, display);
    });
  });
}

void EditorViewController::showResult(ImagePtr image, ui::DisplayPicture display) {
  mlCreatedImage->store(image);
  showPreview(std::move(image), std::move(display));
}

void EditorViewController::lookFailed() {
  hideLoader();
  showAlert(kLookFailedAlert);
}

void EditorViewController::finishLook(ImagePtr result, ui::DisplayPicture display) {
  if (!result) {
    lookFailed();
    return;
  }
  history_.record({result, mix_});
  ++lookGeneration_;
  lookDisplay_ = imageOfDisplay(display.display);
  lookDisplayFrom_ = result;
  updateControls();
  if (!mix_.leavesLookAsIs()) {
    // The overlay stays until the look is shown mixed as the controls say.
    mixHidesLoader_ = true;
    startMix();
    return;
  }
  showResult(std::move(result), std::move(display));
  hideLoader();
}

// --- strength, photo colours, undo ----------------------------------------------------------

void EditorViewController::lookMixChanged() {
  mix_ = {strengthSlider->value(), keepColoursCheck->isChecked()};
  form_->strengthValue->setText(QStringLiteral("%1 %").arg(mix_.strength));
  if (!mix_.keepPhotoColours) {
    colouredLook_ = nullptr;
    colouredFrom_ = nullptr;
  }
  history_.setCurrentMix(mix_);
  startMix();
}

// Mixes the current look as the controls say, in the background. While one mix runs, changes
// only mark that another is due, so a moving slider is followed as fast as mixes finish.
void EditorViewController::startMix() {
  if (mixRunning_) {
    mixPending_ = true;
    return;
  }
  mixRunning_ = true;
  const ImagePtr look = history_.current().look;
  ImagePtr coloured = colouredFrom_ == look ? colouredLook_ : nullptr;
  ImagePtr smallLook = lookDisplayFrom_ == look ? lookDisplay_ : nullptr;
  // Mixes follow one another while the slider moves: their preview pictures are made here, down
  // to the preview's own size, so the window draws them without scaling.
  ui::runInBackground([self = Self(this), photo = mixPhoto(), look, mix = mix_, coloured,
                       smallLook, smallPhoto = photoDisplay_, generation = lookGeneration_,
                       target = displayTarget()]() mutable {
    ImagePtr result = look;
    if (look && photo) {
      if (auto mixed = applyLookMix(photo, look, mix, &coloured)) result = std::move(*mixed);
    }
    // The preview's picture is mixed from the display-sized look and photo: shrinking the
    // full-size mix would take longer than the mix itself.
    ui::DisplayPicture display;
    if (result && smallLook && smallPhoto && smallLook->size() == smallPhoto->size()) {
      if (auto small = applyLookMix(smallPhoto, smallLook, mix)) {
        display = ui::withFittedPicture(ui::uprightQImage(**small), *result, target);
      }
    }
    if (display.display.isNull() && result) display = ui::makeDisplayPicture(*result, target);
    ui::runOnMain([self, look, coloured, result, display = std::move(display), generation] {
      if (!self) return;
      self->mixRunning_ = false;
      if (generation == self->lookGeneration_ && result) {
        if (coloured) {
          self->colouredFrom_ = look;
          self->colouredLook_ = coloured;
        }
        // The preview shows the current result again, not a filter or version of the old one.
        const QSignalBlocker blocker(self->versionControl);
        self->versionControl->setSelectedSegmentIndex(0);
        if (self->segmentStyleOptions->selectedSegmentIndex() == kFilterSegment) {
          self->selectedFilterIndex = -1;
          self->collectionThemes->reloadData();
        }
        self->showResult(result, display);
        if (self->mixHidesLoader_) {
          self->mixHidesLoader_ = false;
          self->hideLoader();
        }
        emit self->mixShown();
      }
      if (self->mixPending_) {
        self->mixPending_ = false;
        self->startMix();
      }
    });
  });
}

void EditorViewController::showMixControls(const LookMix& mix) {
  const QSignalBlocker sliderBlocker(strengthSlider);
  const QSignalBlocker checkBlocker(keepColoursCheck);
  strengthSlider->setValue(mix.strength);
  keepColoursCheck->setChecked(mix.keepPhotoColours);
  form_->strengthValue->setText(QStringLiteral("%1 %").arg(mix.strength));
}

void EditorViewController::updateControls() {
  undoButton->setEnabled(history_.canUndo());
  redoButton->setEnabled(history_.canRedo());
  // Mixing the photo with itself would change nothing.
  const bool look = history_.current().look && history_.current().look != imageFromMain;
  strengthSlider->setEnabled(look);
  keepColoursCheck->setEnabled(look);
  form_->strengthLabel->setEnabled(look);
  form_->strengthValue->setEnabled(look);
}

void EditorViewController::updateZoomLabel() {
  form_->zoomLabel->setText(tr("Zoom %1 %").arg(qRound(imagePreviewView->zoom() * 100)));
}

void EditorViewController::undo() {
  if (busy_ || !history_.canUndo()) return;
  restoreStep(history_.undo());
}

void EditorViewController::redo() {
  if (busy_ || !history_.canRedo()) return;
  restoreStep(history_.redo());
}

void EditorViewController::restoreStep(const ResultStep& step) {
  ++lookGeneration_;
  mix_ = step.mix;
  showMixControls(mix_);
  updateControls();
  startMix();
}

bool EditorViewController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() == Qt::Key_Backslash && widget && isVisible() &&
        (widget == this || isAncestorOf(widget))) {
      if (!key->isAutoRepeat()) {
        imagePreviewView->setShowingComparison(event->type() == QEvent::KeyPress);
      }
      return true;
    }
  }
  return BaseViewController::eventFilter(watched, event);
}

// --- picker ---------------------------------------------------------------------------------

int EditorViewController::numberOfItems() const {
  return pickerItemCount(segmentStyleOptions->selectedSegmentIndex());
}

QSize EditorViewController::sizeForItem(std::int64_t row) const {
  const double width = pickerItemWidth(segmentStyleOptions->selectedSegmentIndex(), row, cellSize);
  return {static_cast<int>(width), static_cast<int>(cellSize)};
}

void EditorViewController::configureCell(MyCollectionViewCell& cell, std::int64_t row) const {
  drawlume::configureCell(cell, segmentStyleOptions->selectedSegmentIndex(), row,
                          selectedFilterIndex,
                          [this](const QString& name) { return thumbnail(name); }, theme_);
}

QString EditorViewController::toolTipForItem(std::int64_t row) const {
  return QString::fromStdString(readableLookName(segmentStyleOptions->selectedSegmentIndex(), row));
}

QPixmap EditorViewController::thumbnail(const QString& name) const {
  // Shrunk once to the strip's size, so scrolling only copies pixels.
  if (const auto found = thumbnails_.constFind(name); found != thumbnails_.cend()) return *found;
  QPixmap picture = thumbnailLookup_(name);
  if (!picture.isNull()) {
    const qreal ratio = devicePixelRatioF();
    const int side = static_cast<int>(cellSize * ratio);
    picture = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
  }
  thumbnails_.insert(name, picture);
  return picture;
}

void EditorViewController::didSelectItem(std::int64_t row) {
  if (busy_) return;
  consoleLine("didSelectItemAt - " + std::to_string(row));
  showLoader(kApplyingEffectWithWait);
  selectedFilterIndex = row;
  collectionThemes->reloadData();
  switch (segmentStyleOptions->selectedSegmentIndex()) {
    case kSketchSegment:
      runSketchStyle(row);
      break;
    case kColorSegment:
      runColorStyle(row);
      break;
    case kFilterSegment:
      runFilter(row);
      break;
    default:
      break;
  }
}

namespace {

// Runs `job` on the background pool with the style of `row`, the working copy (none when it cannot
// be made, or not needed at High and Full detail, which draw from the photo itself) and the
// photo. False, running nothing, for a row outside the list or without a photo.
template <class Style, class Job>
bool startStyleJob(std::int64_t row, const ImageSlot& prepared, const ImagePtr& photo,
                   DetailLevel detail, Job job) {
  const std::optional<Style> style = fromRawValue<Style>(row);
  if (!style || !photo) return false;
  ui::runInBackground([job = std::move(job), style = *style, prepared, photo, detail] {
    job(style,
        detail == DetailLevel::Standard ? drawlume::currentImage512(prepared, photo) : nullptr,
        photo);
  });
  return true;
}

}  // namespace

void EditorViewController::runSketchStyle(std::int64_t row) {
  const bool started = startStyleJob<SketchStyle>(
      row, image512FromMain, imageFromMain, detail_,
      [self = Self(this), effects = effects_, target = displayTarget(), detail = detail_](
          SketchStyle style, const ImagePtr& working, const ImagePtr& photo) {
        ImagePtr result;
        const auto keep = [&result](ImagePtr image) { result = std::move(image); };
        if (detail != DetailLevel::Standard) {
          effects.applyDetailedSketchStyle(*photo, style, detail, keep);
        } else if (working) {
          const Size full = photo->size();
          effects.applySketchStyle(*working, style, keep, full.width, full.height);
        }
        // The finish runs here rather than on the main thread: on a 12-megapixel picture it takes
        // longer than the main thread may stall. If it fails, the unfinished result is kept.
        if (result && needsMonochromeFinish(style)) {
          if (ImagePtr finished = effects.applyNoir(*result)) result = std::move(finished);
        }
        ui::DisplayPicture display =
        result ? ui::makeDisplayPicture(*result, target) : ui::DisplayPicture{};
        ui::runOnMain([self, result = std::move(result), display = std::move(display)] {
          if (self) self->finishLook(result, display);
        });
      });
  if (!started) lookFailed();
}

void EditorViewController::runColorStyle(std::int64_t row) {
  const bool started = startStyleJob<NewColorStyle>(
      row, image512FromMain, imageFromMain, detail_,
      [self = Self(this), effects = effects_, target = displayTarget(), detail = detail_](
          NewColorStyle style, const ImagePtr& working, const ImagePtr& photo) {
        ColorResultForwarder forwarder(self, target);
        if (detail != DetailLevel::Standard) {
          effects.applyDetailedColorStyle(style, *photo, detail, forwarder);
          return;
        }
        if (!working) {
          forwarder.colorStyleFinished(nullptr);
          return;
        }
        const Size full = photo->size();
        effects.applyColorStyle(style, *working, forwarder, full.width, full.height);
      });
  if (!started) lookFailed();
}

void EditorViewController::colorStyleFinished(ImagePtr result, ui::DisplayPicture display) {
  finishLook(std::move(result), std::move(display));
}

void EditorViewController::runFilter(std::int64_t row) {
  const std::optional<FilterTypes> type = fromRawValue<FilterTypes>(row);
  if (!type) {
    lookFailed();
    return;
  }
  ui::runInBackground([self = Self(this), effects = effects_, type = *type,
                       current = mlCreatedImage, photo = imageFromMain, target = displayTarget()] {
    ImagePtr base = current->load();
    if (!base) base = photo;
    ImagePtr filtered = base ? effects.applyFilter(type, base) : nullptr;
    ui::DisplayPicture display =
        filtered ? ui::makeDisplayPicture(*filtered, target) : ui::DisplayPicture{};
    ui::runOnMain([self, filtered = std::move(filtered), display = std::move(display)] {
      if (!self) return;
      if (!filtered) {
        self->lookFailed();
        return;
      }
      self->showPreview(filtered, display);
      self->hideLoader();
    });
  });
}

// --- other controls -------------------------------------------------------------------------

void EditorViewController::segmentOptionChanged() {
  selectedFilterIndex = -1;
  collectionThemes->reloadData();
  collectionThemes->scrollToFirstItem();
}

void EditorViewController::versionFilterSegmentChanged() {
  if (busy_) return;
  const ImagePtr current = mlCreatedImage->load();
  if (!current) return;
  std::optional<EffectImage> input = EffectImage::fromImage(*current);
  if (!input) return;
  const int level = versionControl->selectedSegmentIndex();
  if (level < 1) {
    ui::runOnMain([self = Self(this), current] {
      if (self) self->showPreviewWhenDrawn(current);
    });
    return;
  }
  showLoader(kApplyingEffect);
  // The version is computed in the background rather than on the main thread after the delay:
  // on a 12-megapixel picture it would stall the window.
  ui::runOnMainAfter(kVersionDelay, [self = Self(this), effects = effects_, level,
                                     input = std::move(*input), target = displayTarget()] {
    ui::runInBackground([self, effects, level, input, target] {
      ImagePtr version = effects.applyVersionFilter(level, input);
      ui::DisplayPicture display =
        version ? ui::makeDisplayPicture(*version, target) : ui::DisplayPicture{};
      ui::runOnMain([self, version = std::move(version), display = std::move(display)] {
        if (!self) return;
        self->hideLoader();
        // Keeping the current picture beats an empty preview that save and share would ignore.
        if (!version) {
          self->showAlert(kVersionFailedAlert);
          return;
        }
        self->showPreview(version, display);
      });
    });
  });
}

void EditorViewController::sketchFilter() {
  if (busy_ || !previewImage_) return;
  ImagePtr finished = effects_.applyNoir(*previewImage_);
  if (!finished) return;
  // The finished picture is a look of its own, shown as it is.
  mix_ = {};
  showMixControls(mix_);
  history_.record({finished, mix_});
  ++lookGeneration_;
  updateControls();
  mlCreatedImage->store(finished);
  showPreviewWhenDrawn(std::move(finished));
}

void EditorViewController::showInfo() { funOpenInfoAlert(); }

void EditorViewController::funOpenInfoAlert() {
  ui::showDialog(this, {.title = tr(kTipsTitle.toUtf8().constData()),
                        .message = tipsAsRichText(tr(kTipsText.toUtf8().constData())),
                        .richText = true,
                        .buttons = {{.text = tr(kTipsButton.toUtf8().constData()),
                                     .role = QMessageBox::AcceptRole,
                                     .handler = {}}}});
}

// Never while an effect runs: the editor would go and leave the effect running.
void EditorViewController::dimissEditor() {
  if (!busy_) emit dismissRequested();
}

void EditorViewController::savePhoto() {
  if (busy_ || !previewImage_) return;
  ui::runInBackground([self = Self(this), library = photoLibrary_, image = previewImage_] {
    if (library.requestAuthorization() != PhotoLibrary::Authorization::Authorized) {
      alertFrom(self, kPermissionAlert);
      return;
    }
    const bool saved = library.save(*image).has_value();
    ui::runOnMain([self, image, saved] {
      if (!self) return;
      if (saved) self->savedImage_ = image;
      self->showAlert(saved ? kSavedAlert : kSaveErrorAlert);
    });
  });
}

bool EditorViewController::hasUnsavedResult() const {
  return resultWouldBeLost(previewImage_, imageFromMain, savedImage_);
}

void EditorViewController::confirmReplacingPhoto(std::function<void()> open) {
  if (busy_) return;
  if (hasUnsavedResult()) {
    askBeforeReplacing(this, std::move(open));
  } else {
    open();
  }
}

void EditorViewController::share() {
  if (busy_ || !previewImage_) return;
  ui::showShareMenu(shareButton, previewImage_, *clipboard_);
}

void EditorViewController::sharePhoto() { share(); }

void EditorViewController::copyResult() {
  if (!busy_ && previewImage_) clipboard_->setImage(ui::uprightQImage(*previewImage_));
}

}  // namespace drawlume
