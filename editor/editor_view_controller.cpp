/*
 * Runs the editing screen: the controls start jobs in an EditorSession, and the session's signals
 * bring the results back to the preview. Choosing a look puts up the overlay, notes the look's
 * title in pendingTitle_ and calls the session; showOutcome later shows the picture and uses up
 * that title. previewImage_ is the picture on show, which saving, copying, printing, sharing and
 * dragging all read, and which background work compares against to see whether it is out of date.
 * imageFromMain has to be set before viewDidLoad, which hands it to the session. Long work leaves
 * the main thread and returns through ui::runOnMain, checking there that the screen still exists.
 */
#include "editor/editor_view_controller.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QDrag>
#include <QEvent>
#include <QKeyEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPalette>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSlider>
#include <QScreen>
#include <QStandardPaths>

#include "editor/gradient_overlay.h"
#include "editor/own_look_import.h"
#include "editor/editor_shortcuts.h"
#include "editor/look_title.h"
#include "editor/picker_items.h"
#include "editor/remembered_look_controls.h"
#include "editor/replace_question.h"
#include "filters/look_mix.h"
#include "platform/console/console.h"
#include "platform/system/defaults.h"
#include "platform/system/desktop_recent_files.h"
#include "platform/ui/brief_note.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/focus_order.h"
#include "platform/ui/image_view.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/named_resources.h"
#include "platform/ui/picture_files.h"
#include "platform/ui/print_preview.h"
#include "platform/ui/progress_overlay.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/share_menu.h"
#include "platform/ui/wrapping_row_layout.h"
#include "ui_Editor.h"

namespace drawlume {

namespace {

// These are positions in the list of tab titles, so they must keep the order in which the titles
// are passed to setSegments. The user's own looks come last because that tab comes and goes, and
// the other positions must not shift with it.
constexpr int kSketchSegment = 0;
constexpr int kColorSegment = 1;
constexpr int kFilterSegment = 2;
constexpr int kMineSegment = 3;

using Self = QPointer<EditorViewController>;

// An alert over the editor from any thread: the hop happens before the screen is touched, so a
// screen closed in the meantime is simply not alerted.
void alertFrom(const Self& self, const QString& message) {
  ui::runOnMain([self, message] {
    if (self) self->showAlert(message);
  });
}

// Escaping has to come before the line breaks are put in, or the tags themselves would be escaped.
// "a<b", a new line and "c" become "a&lt;b<br>c".
QString tipsAsRichText(const QString& text) {
  return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// The screen's style sheet, with the theme colour in place of %1 and, in place of %2, white over
// a dark window and black over a light one.
QString styleSheetFor(const QString& theme, const QPalette& palette) {
  QFile file(QStringLiteral(":/editor/editor.qss"));
  // Without the resource the result is an empty sheet, which leaves the controls in the plain
  // application style.
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Lightness runs from 0 to 255, so 128 splits the range in half.
  const bool dark = palette.color(QPalette::Window).lightness() < 128;
  return QString::fromUtf8(file.readAll())
      .arg(theme, dark ? QStringLiteral("255, 255, 255") : QStringLiteral("0, 0, 0"));
}

}  // namespace

// Wires up the whole screen but gives it no photo; that happens in viewDidLoad. Starting values
// are mostly set before the matching signal is connected, so that setting them does not look like
// a choice made by the user.
EditorViewController::EditorViewController(QWidget* parent, EditorEffects effects)
    : BaseViewController(parent),
      form_(std::make_unique<Ui::EditorForm>()),
      session_(new EditorSession(std::move(effects), this)),
      ownLooks_(OwnLooks::standard(this)),
      photoLibrary_(PhotoLibrary::standard()),
      thumbnailLookup_(&ui::namedImage),
      theme_(ui::namedColor(ui::kThemeColorName)) {
  // Being static, the clipboard outlives each editor, so the address kept in clipboard_ stays
  // valid for as long as the screen does.
  static ui::SystemClipboard systemClipboard;
  clipboard_ = &systemClipboard;
  setObjectName(QStringLiteral("EditorViewController"));
  form_->setupUi(this);
  // These pointers can be taken only after setupUi, which creates the widgets.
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
  // Called once by hand for looks that are already there; the connection below deals with later
  // changes.
  updateMineTab();
  connect(ownLooks_, &OwnLooks::changed, this, &EditorViewController::updateMineTab);
  // A thumbnail can arrive after its row was painted, so the strip is reloaded. The other tabs
  // show none of these thumbnails and are left alone.
  connect(ownLooks_, &OwnLooks::thumbnailReady, this, [this] {
    if (segmentStyleOptions->selectedSegmentIndex() == kMineSegment) collectionThemes->reloadData();
  });
  collectionThemes->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(collectionThemes, &QWidget::customContextMenuRequested, this,
          &EditorViewController::showOwnLookMenu);
  // The position of a segment is also the level passed to applyVersion: 1 to 5 are versions, and 0
  // stands for the current result without one.
  versionControl->setSegments({tr("Original"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
  versionControl->setSelectedSegmentIndex(0);

  // Connected after the first selections above, so the handlers do not run while the screen is
  // still being built.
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
  versionControl->setSegmentAccessibleNames({tr("Original"), versionTitle(1), versionTitle(2),
                                             versionTitle(3), versionTitle(4), versionTitle(5)});
  showPreviewTitle(titleOf(nullptr));
  // The order includes the widget of each segment, so it is set once all three segmented controls
  // have been given their segments.
  orderFocus();
  detailControl->setSelectedSegmentIndex(static_cast<int>(DetailLevel::Standard));
  connect(detailControl, &ui::SegmentedControl::valueChanged, this, [this] {
    // The clamp keeps the array access in range whatever the control reports: an index of -1, for
    // example, picks the first level.
    session_->setDetail(kDetailLevels[static_cast<std::size_t>(
        std::clamp(detailControl->selectedSegmentIndex(), 0, int(kDetailLevels.size()) - 1))]);
  });

  // The range comes before the value, because a slider forces a value into the range it has at
  // that moment.
  strengthSlider->setRange(kMinLookStrength, kMaxLookStrength);
  strengthSlider->setPageStep(10);
  strengthSlider->setValue(kDefaultLookStrength);
  // The controls start as the user last left them, in this run or an earlier one.
  const LookControls remembered = rememberedLookControls(system::Defaults::standard());
  // The level's numeric value is used as the segment position, so the enumeration, the segment
  // titles and kDetailLevels must share one order.
  detailControl->setSelectedSegmentIndex(static_cast<int>(remembered.detail));
  session_->setDetail(remembered.detail);
  showMixControls(remembered.mix);
  // showMixControls blocks the signals of the controls, so the session does not learn of the
  // restored mix through them and has to be told here.
  session_->setMix(remembered.mix);
  // Stores detail, strength and the colour choice together, read from the controls at the time of
  // the call. It is connected after the remembered values are in place, so restoring them writes
  // nothing back.
  const auto remember = [this] {
    rememberLookControls(
        system::Defaults::standard(),
        {.detail = kDetailLevels[static_cast<std::size_t>(std::clamp(
             detailControl->selectedSegmentIndex(), 0, int(kDetailLevels.size()) - 1))],
         .mix = {strengthSlider->value(), keepColoursCheck->isChecked()}});
  };
  connect(detailControl, &ui::SegmentedControl::valueChanged, this, remember);
  connect(strengthSlider, &QSlider::sliderReleased, this, remember);
  // A drag changes the value many times, so it is stored once, on release. Changes made without
  // holding the handle, such as with the arrow keys, send no release and are stored at once.
  connect(strengthSlider, &QSlider::valueChanged, this, [this, remember] {
    if (!strengthSlider->isSliderDown()) remember();
  });
  connect(keepColoursCheck, &QCheckBox::toggled, this, remember);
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
  connect(imagePreviewView, &ui::ImageView::dragOutStarted, this,
          &EditorViewController::dragResultOut);

  addEditorShortcuts(*this);
  // Holding the backslash key shows the photo: seen by the application before any control can
  // take it, and only while this screen has the focus.
  qApp->installEventFilter(this);

  overlay_ = new ui::ProgressOverlay(this);
  overlay_->setCancellable(true);
  connect(overlay_, &ui::ProgressOverlay::cancelRequested, session_, &EditorSession::cancel);
  connect(session_, &EditorSession::progressed, overlay_, &ui::ProgressOverlay::setProgress);

  // Given as a function rather than a value, so that the size is worked out when it is asked for
  // and follows a resized window or a change of screen.
  session_->setDisplayTarget([this] { return displayTarget(); });
  connect(session_, &EditorSession::resultReady, this, &EditorViewController::showOutcome);
  connect(session_, &EditorSession::failed, this, &EditorViewController::showFailure);
  // Undo and redo can bring back another mix, so the controls follow the session here. Their
  // signals stay blocked meanwhile; otherwise the restored mix would return to the session as a
  // new change.
  connect(session_, &EditorSession::stateChanged, this, [this] {
    showMixControls(session_->mix());
    updateControls();
  });
  connect(session_, &EditorSession::jobEnded, overlay_, &ui::ProgressOverlay::dismiss);
  connect(session_, &EditorSession::busyChanged, this, [this](bool busy) {
    if (!busy) loaderGone();
  });
  connect(session_, &EditorSession::photoPrepared, this,
          [this](const ImagePtr& photo, const ui::DisplayPicture& display) {
            imagePreviewView->setComparisonImage(photo, display);
            // The photo always becomes the comparison picture, but it goes into the preview only
            // if the preview still stands for the photo. A result shown in the meantime is not
            // overwritten.
            if (previewImage_ == photo) imagePreviewView->setImage(photo, display);
          });
}

EditorViewController::~EditorViewController() = default;

// Second half of the setup, run when imageFromMain is known. The item size is measured before the
// strip gets its data source, since sizeForItem answers from cellSize.
void EditorViewController::viewDidLoad() {
  // The form fixes the strip's height; the layout is settled now so that height can be read.
  layout()->activate();
  // The strip puts its spacing above and below the row as well, so an item is the height less
  // both. The strip has no frame; its viewport takes its size only once it is shown.
  cellSize = collectionThemes->height() - 2 * collectionThemes->spacing();
  collectionThemes->setDataSource(this);
  // Set before the session gets the photo, because the photoPrepared handler compares its photo
  // with previewImage_ to decide whether to show it.
  previewImage_ = imageFromMain;
  session_->setPhoto(imageFromMain);
  collectionThemes->reloadData();
  collectionThemes->scrollToFirstItem();
  applyStyleSheet();
}

// Fills the sheet with the theme colour or, where none is defined, with the highlight colour of
// the application palette.
void EditorViewController::applyStyleSheet() {
  const QString sheet = styleSheetFor(
      theme_.value_or(QApplication::palette().color(QPalette::Highlight)).name(),
      QApplication::palette());
  // Setting a sheet restyles the controls and can itself cause palette events, which lead back
  // here through changeEvent. Skipping an unchanged sheet ends that circle.
  if (sheet != styleSheet()) setStyleSheet(sheet);
}

void EditorViewController::changeEvent(QEvent* event) {
  BaseViewController::changeEvent(event);
  // The desktop switched between light and dark.
  const bool paletteChanged = event->type() == QEvent::ApplicationPaletteChange ||
                              event->type() == QEvent::PaletteChange;
  // An empty sheet means that viewDidLoad has not styled the screen yet, so there is nothing to
  // bring up to date.
  if (paletteChanged && !styleSheet().isEmpty()) {
    applyStyleSheet();
  }
}

void EditorViewController::viewDidAppear() {
  collectionThemes->setFocus(Qt::OtherFocusReason);
  if (!imageFromMain) return;
  const std::filesystem::path documents =
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  // The task holds its own reference to the photo and uses nothing of the screen, so it can finish
  // after the screen has closed.
  ui::runInBackground([photo = imageFromMain, documents] { exportGradientOverlay(*photo, documents); });
}

ImagePtr EditorViewController::previewImage() const { return previewImage_; }

bool EditorViewController::isLoaderShowing() const { return overlay_->isShowing(); }

// The upper bound is the screen in physical pixels: 1920 x 1080 at a ratio of 2 gives 3840 x 2160.
// The primary screen stands in when the widget has none, and a fixed square when there is no
// screen at all.
ui::DisplayTarget EditorViewController::displayTarget() const {
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  const QSize bound = shown ? shown->size() * shown->devicePixelRatio() : QSize(3840, 3840);
  return imagePreviewView->displayTarget(bound);
}

// The overlay itself keeps every click and key from the controls beneath. Disabling the screen as
// well would restyle each of its controls twice per effect, which stalls the window for longer
// than a frame.
void EditorViewController::showLoader(const QString& text) { overlay_->showStatus(text); }

// Runs when the session stops being busy. A title left over from a job that brought no result is
// dropped, so that it cannot be attached to a later one, and the focus returns from the overlay to
// the strip.
void EditorViewController::loaderGone() {
  pendingTitle_.clear();
  collectionThemes->setFocus(Qt::OtherFocusReason);
  emit loaderHidden();
}

// For pictures whose display version is already made; both change in one step. previewImage_ takes
// its copy first, because the next line moves the image away.
void EditorViewController::showPreview(ImagePtr image, ui::DisplayPicture display) {
  previewImage_ = image;
  imagePreviewView->setImage(std::move(image), std::move(display));
}

// The preview's pictures of a 12-megapixel picture take longer than a frame to shrink, so they are
// made in the background and the view changes when they are ready, unless something else has been
// shown by then.
void EditorViewController::showPreviewWhenDrawn(ImagePtr image) {
  // Changed at once, ahead of the view, so saving or copying already uses the new picture. It also
  // marks the latest request: if a second picture is asked for while the first is being drawn, the
  // comparison below drops the first.
  previewImage_ = image;
  // The target is worked out here, on the calling thread, because it reads widgets, which the
  // background task must not touch.
  ui::runInBackground([self = Self(this), image = std::move(image), target = displayTarget()] {
    ui::DisplayPicture display = ui::makeDisplayPicture(*image, target);
    ui::runOnMain([self, image, display = std::move(display)] {
      if (self && self->previewImage_ == image) self->imagePreviewView->setImage(image, display);
    });
  });
}

void EditorViewController::showOutcome(const ImagePtr& image, const ui::DisplayPicture& display,
                                       EditorSession::Outcome outcome) {
  if (outcome == EditorSession::Outcome::Mix) {
    // The preview shows the current result again, not a filter or version of the old one.
    const QSignalBlocker blocker(versionControl);
    versionControl->setSelectedSegmentIndex(0);
    // In the filter tab the marked row described a preview that is now gone, so the mark is
    // cleared; -1 matches no row. In the other tabs the mark stays.
    if (segmentStyleOptions->selectedSegmentIndex() == kFilterSegment) {
      selectedFilterIndex = -1;
      collectionThemes->reloadData();
    }
  }
  // A result without a ready display picture is shrunk in the background first; one that has it is
  // shown straight away.
  if (display.display.isNull()) {
    showPreviewWhenDrawn(image);
  } else {
    showPreview(image, display);
  }
  // What the preview shows, for screen readers: a filter or version by its own title, a current
  // result by the title of the look it is made from, remembered when the look arrives.
  if (outcome == EditorSession::Outcome::Preview) {
    showPreviewTitle(pendingTitle_);
  } else {
    if (!pendingTitle_.isEmpty()) {
      // Entries whose look no longer exists are removed before a new one is added, which keeps the
      // list from growing for as long as the editor is open.
      std::erase_if(lookTitles_, [](const auto& entry) { return entry.first.expired(); });
      lookTitles_.emplace_back(currentLook(), pendingTitle_);
    }
    showPreviewTitle(titleOf(currentLook()));
  }
  pendingTitle_.clear();
  if (outcome == EditorSession::Outcome::Mix) emit mixShown();
}

// Finds the title noted when the look arrived, comparing the picture objects and not their
// contents. No look, or one without a noted title, counts as the photo itself.
QString EditorViewController::titleOf(const ImagePtr& look) const {
  for (const auto& [made, title] : lookTitles_) {
    // The test of look matters: an entry whose picture is gone locks to null, and would otherwise
    // match a null look and lend it a wrong title.
    if (look && made.lock() == look) return title;
  }
  return tr("the photo");
}

void EditorViewController::showPreviewTitle(const QString& title) {
  imagePreviewView->setAccessibleName(tr("Preview: %1").arg(title));
}

void EditorViewController::showFailure(EditorSession::Job job) {
  showAlert(tr(job == EditorSession::Job::Version ? kVersionFailedAlert : kLookFailedAlert));
}

// --- strength, photo colours, undo ----------------------------------------------------------

void EditorViewController::lookMixChanged() {
  const LookMix mix{strengthSlider->value(), keepColoursCheck->isChecked()};
  form_->strengthValue->setText(QStringLiteral("%1 %").arg(mix.strength));
  session_->setMix(mix);
}

// Shows a mix without reporting it. With the signals blocked, neither lookMixChanged nor the
// storing of the controls runs, so the percentage has to be written here, and undoing a change
// does not alter the remembered values.
void EditorViewController::showMixControls(const LookMix& mix) {
  const QSignalBlocker sliderBlocker(strengthSlider);
  const QSignalBlocker checkBlocker(keepColoursCheck);
  strengthSlider->setValue(mix.strength);
  keepColoursCheck->setChecked(mix.keepPhotoColours);
  form_->strengthValue->setText(QStringLiteral("%1 %").arg(mix.strength));
}

void EditorViewController::updateControls() {
  undoButton->setEnabled(session_->canUndo());
  redoButton->setEnabled(session_->canRedo());
  // Strength and photo colours act on a look, so their controls and labels are off while the
  // session shows none.
  const bool look = session_->showsLook();
  strengthSlider->setEnabled(look);
  keepColoursCheck->setEnabled(look);
  form_->strengthLabel->setEnabled(look);
  form_->strengthValue->setEnabled(look);
}

void EditorViewController::updateZoomLabel() {
  form_->zoomLabel->setText(tr("Zoom %1 %").arg(qRound(imagePreviewView->zoom() * 100)));
}

void EditorViewController::undo() { session_->undo(); }

void EditorViewController::redo() { session_->redo(); }

// Sits on the application, so events for other windows and for objects that are not widgets pass
// through as well. isAncestorOf stops at window borders, so a backslash typed into a dialog over
// the editor still reaches the dialog.
bool EditorViewController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() == Qt::Key_Backslash && widget && isVisible() &&
        (widget == this || isAncestorOf(widget))) {
      // A held key sends repeated presses and releases, which would make the photo flicker. They
      // change nothing here but are still swallowed below, so no control receives them.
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
  const int segment = segmentStyleOptions->selectedSegmentIndex();
  if (segment == kMineSegment) return ownLooks_->count();
  return pickerItemCount(segment);
}

// Guards against rows from before a change of tab or of the user's looks, when the list may have
// become shorter.
bool EditorViewController::isItem(std::int64_t row) const {
  return row >= 0 && row < numberOfItems();
}

QSize EditorViewController::sizeForItem(std::int64_t row) const {
  const double width = pickerItemWidth(segmentStyleOptions->selectedSegmentIndex(), row, cellSize);
  return {static_cast<int>(width), static_cast<int>(cellSize)};
}

void EditorViewController::configureCell(MyCollectionViewCell& cell, std::int64_t row) const {
  if (segmentStyleOptions->selectedSegmentIndex() == kMineSegment) {
    if (!isItem(row)) return;
    const int own = static_cast<int>(row);
    cell.title = QString::fromStdString(ownLooks_->look(own).title);
    QPixmap picture = ownLooks_->thumbnail(own);
    // A look without a thumbnail yet leaves the cell's picture alone; the thumbnailReady handler
    // reloads the strip when one arrives.
    if (!picture.isNull()) {
      const qreal ratio = devicePixelRatioF();
      // Scaled to physical pixels and then marked with the ratio: an item of 84 at a ratio of 2
      // gets a picture whose shorter side is 168 pixels but which still measures 84 when drawn.
      // The longer side may stick out, and paintCell crops it.
      const int side = static_cast<int>(cellSize * ratio);
      picture = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
      picture.setDevicePixelRatio(ratio);
      cell.image = picture;
    }
    cell.borderWidth = kCellBorderWidth;
    cell.borderColor = row == selectedFilterIndex && theme_ ? *theme_ : QColor(Qt::transparent);
    return;
  }
  // The namespace is needed, because inside the class the plain name finds this method and hides
  // the free function.
  drawlume::configureCell(cell, segmentStyleOptions->selectedSegmentIndex(), row,
                          selectedFilterIndex,
                          [this](const QString& name) { return thumbnail(name); }, theme_);
}

// Also supplies the title that didSelectItem keeps in pendingTitle_, so the tooltip and the
// preview's accessible name agree.
QString EditorViewController::toolTipForItem(std::int64_t row) const {
  if (segmentStyleOptions->selectedSegmentIndex() == kMineSegment) {
    return isItem(row) ? QString::fromStdString(ownLooks_->look(static_cast<int>(row)).title)
                       : QString();
  }
  return lookTitle(segmentStyleOptions->selectedSegmentIndex(), row);
}

QString EditorViewController::descriptionForItem(std::int64_t row) const {
  return lookDescriptionText(segmentStyleOptions->selectedSegmentIndex(), row);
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
  // An empty picture is stored too, so a name without a thumbnail is looked up once and not on
  // each repaint.
  thumbnails_.insert(name, picture);
  return picture;
}

// Starts the look of a row in the current tab. The overlay, title and mark are in place before the
// session is called, because showOutcome relies on the title when the result comes.
void EditorViewController::didSelectItem(std::int64_t row) {
  if (isBusy() || !isItem(row)) return;
  consoleLine("didSelectItemAt - " + std::to_string(row));
  showLoader(tr(kApplyingEffectWithWait));
  pendingTitle_ = toolTipForItem(row);
  // Marked when the job starts and not when it ends, so the frame moves to the new row at once.
  selectedFilterIndex = row;
  collectionThemes->reloadData();
  switch (segmentStyleOptions->selectedSegmentIndex()) {
    case kSketchSegment:
      session_->applyLook(ModelLook::Sketch, row);
      break;
    case kColorSegment:
      session_->applyLook(ModelLook::Color, row);
      break;
    case kFilterSegment:
      session_->applyFilter(row);
      break;
    case kMineSegment:
      session_->applyUserLook(ownLooks_->look(static_cast<int>(row)));
      break;
    default:
      break;
  }
}

// --- other controls -------------------------------------------------------------------------

void EditorViewController::segmentOptionChanged() {
  selectedFilterIndex = -1;
  collectionThemes->reloadData();
  collectionThemes->scrollToFirstItem();
}

void EditorViewController::versionFilterSegmentChanged() {
  if (isBusy()) return;
  const int level = versionControl->selectedSegmentIndex();
  if (level >= 1) {
    // The overlay goes up only if the session accepts the job, since it is the end of a job that
    // takes it down again.
    if (session_->applyVersion(level)) {
      pendingTitle_ = versionTitle(level);
      showLoader(tr(kApplyingEffect));
    }
    return;
  }
  // Segment 0 needs no new effect: the session's current result is simply shown again, under the
  // title of its look.
  showPreviewTitle(titleOf(currentLook()));
  const ImagePtr current = session_->currentResult()->load();
  if (!current || !EffectImage::fromImage(*current)) return;
  ui::runOnMain([self = Self(this), current] {
    if (self) self->showPreviewWhenDrawn(current);
  });
}

// Works on the picture on show, which may itself be a filter or a version, and not on the
// session's current result. The title is set just for the length of the call, so showOutcome finds
// it for a result delivered within that call and not for a later one.
void EditorViewController::sketchFilter() {
  if (isBusy()) return;
  pendingTitle_ = tr("Black-and-white finish");
  session_->applyMonochrome(previewImage_);
  pendingTitle_.clear();
}

void EditorViewController::showInfo() { funOpenInfoAlert(); }

void EditorViewController::funOpenInfoAlert() {
  ui::showDialog(this, {.title = tr(kTipsTitle),
                        .message = tipsAsRichText(tr(kTipsText)),
                        .richText = true,
                        .buttons = {{.text = tr(kTipsButton),
                                     .role = QMessageBox::AcceptRole,
                                     .handler = {}}}});
}

// Never while an effect runs: the editor would go and leave the effect running.
// While an effect runs, the close keys stop it instead: the overlay's Cancel button.
void EditorViewController::dimissEditor() {
  if (isBusy()) {
    session_->cancel();
  } else {
    emit dismissRequested();
  }
}

// Everything the task needs is copied here, including the photoPath property, because a widget
// must not be read from another thread. The task tests the screen pointer only back on the main
// thread.
void EditorViewController::savePhoto() {
  if (isBusy() || !previewImage_) return;
  ui::runInBackground([self = Self(this), library = photoLibrary_, image = previewImage_,
                       photo = property("photoPath").toString()] {
    if (library.requestAuthorization() != PhotoLibrary::Authorization::Authorized) {
      alertFrom(self, tr(kPermissionAlert));
      return;
    }
    // Metadata that cannot be read costs the picture only its metadata.
    const auto written =
        library.save(*image, readPhotoMetadata(photo.toStdString()).value_or(PhotoMetadata()));
    const bool saved = written.has_value();
    const QString path = saved ? QString::fromStdString(written->string()) : QString();
    ui::runOnMain([self, image, saved, path] {
      // The file exists whether or not the editor is still open, so it joins the recent files
      // before the screen is checked.
      if (saved) {
        system::addToDesktopRecentFiles(system::desktopRecentFilesPath(), path,
                                        QMimeDatabase().mimeTypeForFile(path).name());
      }
      if (!self) return;
      // Notes the picture that was written, not previewImage_, which may have changed during the
      // save. A newer result therefore does not pass for a saved one.
      if (saved) self->savedImage_ = image;
      self->showAlert(tr(saved ? kSavedAlert : kSaveErrorAlert));
    });
  });
}

bool EditorViewController::hasUnsavedResult() const {
  return resultWouldBeLost(previewImage_, imageFromMain, savedImage_);
}

// Calls open at once, within this call, when no result would be lost. Otherwise the question takes
// it over, so a caller must not count on open having run on return.
void EditorViewController::confirmReplacingPhoto(std::function<void()> open) {
  // A look still being drawn is given up for the other photo.
  if (isBusy()) session_->cancel();
  if (hasUnsavedResult()) {
    askBeforeReplacing(this, std::move(open));
  } else {
    open();
  }
}

// Lets a caller open a photo without checking first whether an editor exists; with none there is
// nothing to lose, and open runs directly.
void replaceEditedPhoto(EditorViewController* shown, std::function<void()> open) {
  if (shown) {
    shown->confirmReplacingPhoto(std::move(open));
  } else {
    open();
  }
}

void EditorViewController::share() {
  if (isBusy() || !previewImage_) return;
  // Metadata is read from the photo's own file; if that fails, empty metadata is passed and
  // sharing goes on.
  ui::showShareMenu(shareButton, previewImage_, *clipboard_,
                    readPhotoMetadata(property("photoPath").toString().toStdString())
                        .value_or(PhotoMetadata()));
}

void EditorViewController::sharePhoto() { share(); }

void EditorViewController::copyResult() {
  if (isBusy() || !previewImage_) return;
  // The whole picture is copied, whatever part of it the zoom currently shows.
  clipboard_->setImage(ui::uprightQImage(*previewImage_));
  ui::showBriefNote(this, tr("Copied"));
}

void EditorViewController::printResult() {
  if (!isBusy() && previewImage_) ui::showPrintPreview(this, ui::uprightQImage(*previewImage_));
}

void EditorViewController::dragResultOut() {
  if (isBusy() || !previewImage_) return;
  QString error;
  QMimeData* dragged = ui::makePictureDragData(
      *previewImage_,
      readPhotoMetadata(property("photoPath").toString().toStdString()).value_or(PhotoMetadata()),
      &error);
  // Without data there is nothing to drag, so the reason is shown and no drag begins.
  if (!dragged) {
    showAlert(tr("Could not drag the picture out: %1").arg(error));
    return;
  }
  auto* drag = new QDrag(imagePreviewView);
  drag->setMimeData(dragged);
  const QImage shown = ui::uprightQImage(*previewImage_);
  // The picture under the pointer fits into 160 x 160 with its shape kept: 4000 x 3000 becomes 160
  // x 120.
  drag->setPixmap(QPixmap::fromImage(shown.scaled(160, 160, Qt::KeepAspectRatio,
                                                  Qt::SmoothTransformation)));
  // Offering only a copy keeps the receiving program from asking for a move. The call returns when
  // the drag is over.
  drag->exec(Qt::CopyAction);
}

// Tab follows the screen from top to bottom, each row from left to right.
void EditorViewController::orderFocus() {
  // Has to be repeated whenever the tabs are replaced, as updateMineTab does, because the list of
  // segment widgets changes with them.
  ui::setFocusOrder(QList<QWidget*>{closeButton, undoButton, redoButton, splitButton,
                                    form_->fitButton, form_->actualSizeButton, form_->infoButton,
                                    form_->monochromeButton, shareButton, saveButton,
                                    strengthSlider, keepColoursCheck} +
                    versionControl->segmentWidgets() + segmentStyleOptions->segmentWidgets() +
                    detailControl->segmentWidgets() + QList<QWidget*>{collectionThemes});
}

// --- looks of the user's own ---------------------------------------------------------------

void EditorViewController::updateMineTab() {
  // Brings the tabs into line with the user's looks: the extra tab exists exactly while there is
  // at least one. Whether it is there now is read from the number of segments: 3 without it, 4
  // with it.
  const bool shown = segmentStyleOptions->numberOfSegments() > kMineSegment;
  const bool wanted = ownLooks_->count() > 0;
  const int selected = segmentStyleOptions->selectedSegmentIndex();
  if (shown != wanted) {
    QStringList titles{tr("Sketch"), tr("Color"), tr("Filters")};
    if (wanted) titles.append(tr("Mine"));
    segmentStyleOptions->setSegments(titles);
    // Replacing the segments needs the selection set again. It stays where it was, unless the tab
    // that is going away was selected; then Sketch takes over.
    segmentStyleOptions->setSelectedSegmentIndex(wanted || selected != kMineSegment ? selected
                                                                                    : kSketchSegment);
    orderFocus();
  }
  if (selected == kMineSegment) {
    if (!wanted) {
      segmentOptionChanged();
    } else {
      // Rows may have moved after an addition or a removal, so the old mark could point to another
      // look. The strip is reloaded without scrolling back to its start.
      selectedFilterIndex = -1;
      collectionThemes->reloadData();
    }
  }
  // Taking the name also clears it, so a new look is brought into view once and later changes do
  // not pull the user back to it.
  const int row = ownLooks_->rowNamed(std::exchange(ownLookToShow_, {}));
  if (row >= 0) {
    segmentStyleOptions->setSelectedSegmentIndex(kMineSegment);
    segmentOptionChanged();
    // Comes last, because segmentOptionChanged scrolls to the first item and would undo it.
    collectionThemes->scrollTo(collectionThemes->model()->index(row, 0));
  }
}

void EditorViewController::addOwnLook(const std::filesystem::path& source) {
  importOwnLook(this, source, ownLooks_->stylesFolder(), [self = Self(this)](const std::string& name) {
    if (self) self->showOwnLook(name);
  });
}

void EditorViewController::showOwnLook(const std::string& name) {
  // Stored before the reload, because updateMineTab, which runs when the looks report a change,
  // reads it to select the new row.
  ownLookToShow_ = name;
  ownLooks_->reload();
}

// Offers renaming and removal for the user's own looks; in the other tabs, during an effect or
// beside an item, no menu opens.
void EditorViewController::showOwnLookMenu(const QPoint& position) {
  if (segmentStyleOptions->selectedSegmentIndex() != kMineSegment || isBusy()) return;
  const QModelIndex index = collectionThemes->indexAt(position);
  if (!index.isValid()) return;
  const int row = index.row();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(tr("Rename\u2026"), this, [this, row] { askNewTitle(row); });
  menu->addAction(tr("Remove"), this, [this, row] { askRemoval(row); });
  // popup returns at once and the menu deletes itself on closing. The looks can change while it is
  // open, which is why both actions check the row again.
  menu->popup(collectionThemes->viewport()->mapToGlobal(position));
}

void EditorViewController::askNewTitle(int row) {
  if (row < 0 || row >= ownLooks_->count()) return;
  auto* dialog = new QInputDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(tr("Rename look"));
  dialog->setLabelText(tr("Title"));
  dialog->setTextValue(QString::fromStdString(ownLooks_->look(row).title));
  // The name is kept instead of the row, because the list may change while the dialog is open; the
  // row is looked up again when the title is accepted.
  const std::string name = ownLooks_->look(row).name;
  connect(dialog, &QInputDialog::textValueSelected, this, [this, name](const QString& title) {
    // A title of nothing but spaces leaves the look as it was.
    if (title.trimmed().isEmpty()) return;
    if (auto renamed = ownLooks_->rename(ownLooks_->rowNamed(name), title.trimmed()); !renamed) {
      showAlert(renamed.error());
    }
  });
  dialog->open();
}

void EditorViewController::askRemoval(int row) {
  if (row < 0 || row >= ownLooks_->count()) return;
  // Name and title are copied now, as the list may be different by the time the user answers.
  const std::string name = ownLooks_->look(row).name;
  const QString title = QString::fromStdString(ownLooks_->look(row).title);
  ui::showDialog(this, {.title = tr("Remove look"),
                        .message = tr("Remove \u201c%1\u201d from your looks? Its file is deleted.")
                                       .arg(title),
                        .richText = false,
                        .buttons = {{.text = tr("Cancel"),
                                     .role = QMessageBox::RejectRole,
                                     .handler = {}},
                                    {.text = tr("Remove"),
                                     .role = QMessageBox::DestructiveRole,
                                     .handler = [self = Self(this), name] {
                                       // The answer can come after the editor has closed, in which
                                       // case nothing is removed.
                                       if (!self) return;
                                       OwnLooks& looks = self->ownLooks();
                                       if (auto removed = looks.remove(looks.rowNamed(name));
                                           !removed) {
                                         self->showAlert(removed.error());
                                       }
                                     }}}});
}

}  // namespace drawlume
