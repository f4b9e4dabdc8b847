/*
 * Draws a main picture and an optional comparison picture through one shared zoom and centre, so
 * both line up pixel for pixel on screen. The free functions prepare shrunk and fitted copies
 * without touching the widget; setLayer stores them or makes what is missing, and paintLayer picks
 * the copy that suits the current zoom. All geometry comes from the main picture through
 * pictureSize, scale and pictureRect, and a comparison of another size is stretched onto the same
 * rectangle. Mouse presses go through drag_, which decides between showing the photo, panning,
 * moving the divider and dragging out.
 */
#include "platform/ui/image_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWheelEvent>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/orientation.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/picture_files.h"

namespace drawlume::ui {

namespace {

// Enough for the largest screens; a picture made without knowing the screen is shrunk to this.
const QSize kFullDisplayBound(3840, 3840);
// How long the pointer must rest on a zoomed picture before the photo shows: a press that starts
// a pan must not flash the photo.
constexpr int kHoldMilliseconds = 250;
// How near the divider a press grabs it, in view pixels.
constexpr double kDividerReach = 10.0;
constexpr double kHandleRadius = 14.0;

// Orientations that swap the axes exchange width and height: 4000 x 3000 stored becomes 3000 x
// 4000 upright.
QSize uprightSize(const Image& image) {
  const QSize stored(image.storedWidth(), image.storedHeight());
  return swapsAxes(image.orientation()) ? stored.transposed() : stored;
}

// A display picture within a pixel of the fitted size is drawn as it is, unscaled.
bool drawnAsItIs(QSize display, QSize device) {
  // Rounding can leave the two sizes a pixel apart, and resampling for that would only blur: 1199
  // x 900 passes for 1200 x 900, 1198 x 900 does not.
  const QSize off = display - device;
  return std::abs(off.width()) <= 1 && std::abs(off.height()) <= 1;
}

// A caption in a dark rounded box with its top-left corner at `at`.
void drawCaption(QPainter& painter, QPointF at, const QString& text) {
  const QFontMetricsF metrics(painter.font());
  const QRectF box(at, QSizeF(metrics.horizontalAdvance(text) + 16, metrics.height() + 8));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 150));
  painter.drawRoundedRect(box, 6, 6);
  painter.setPen(Qt::white);
  painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background with this set, so paintEvent has to fill the whole view
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(160, 120);
  // Move events are needed with no button down too, or the cursor would not change over the
  // divider.
  setMouseTracking(true);
  holdTimer_.setSingleShot(true);
  holdTimer_.setInterval(kHoldMilliseconds);
  connect(&holdTimer_, &QTimer::timeout, this, [this] {
    // By the time the timer fires the press may have turned into something else; only an undecided
    // one shows the photo.
    if (drag_ == Drag::Pending) setHeld(true);
  });
}

QImage makeDisplayImage(const Image& image, QSize bound) {
  const cv::Mat stored = image.storedPixels();
  if (stored.empty() || bound.isEmpty()) return {};
  const bool turned = swapsAxes(image.orientation());
  // The bound applies to the picture as seen, so the size is worked out upright first. Stored 4000
  // x 3000, turned, in a bound of 1500 x 1500: upright 3000 x 4000, fitted 1125 x 1500.
  const QSize upright = turned ? QSize(stored.rows, stored.cols) : QSize(stored.cols, stored.rows);
  const QSize fitted = upright.width() <= bound.width() && upright.height() <= bound.height()
                           ? upright
                           : upright.scaled(bound, Qt::KeepAspectRatio).expandedTo({1, 1});
  cv::Mat shrunk;
  // Shrinking comes before turning, so fewer pixels are turned, and the target must be swapped
  // back to stored axes: 1125 x 1500 upright is 1500 x 1125 here.
  const cv::Size storedTarget = turned ? cv::Size(fitted.height(), fitted.width())
                                       : cv::Size(fitted.width(), fitted.height());
  if (storedTarget == stored.size()) {
    shrunk = stored;
  } else {
    // Area averaging suits shrinking, and this branch never enlarges, because a picture within the
    // bound keeps its size.
    cv::resize(stored, shrunk, storedTarget, 0, 0, cv::INTER_AREA);
  }
  const cv::Mat seen = applyOrientation(shrunk, image.orientation());
  const QImage view(seen.data, seen.cols, seen.rows, static_cast<qsizetype>(seen.step),
                    image.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  // The QImage above only borrows the pixels of `seen`, which goes away on return; the copy gives
  // the result its own.
  return view.copy();
}

// A 4000 x 3000 picture in an 800 x 800 view at ratio 1.5 fits at 0.2, giving 1200 x 900 device
// pixels. An empty picture gives 1 x 1 instead of a division by zero, and a very thin one keeps at
// least one pixel each way.
QSize fittedDeviceSize(QSizeF picture, QSizeF viewSize, qreal ratio) {
  if (picture.isEmpty()) return {1, 1};
  const double fit = std::min(viewSize.width() / picture.width(),
                              viewSize.height() / picture.height());
  return (picture * fit * ratio).toSize().expandedTo({1, 1});
}

DisplayPicture withFittedPicture(QImage display, const Image& picture,
                                 const DisplayTarget& target) {
  DisplayPicture shown{std::move(display), {}};
  if (shown.display.isNull() || target.viewSize.isEmpty()) return shown;
  const QSize device = fittedDeviceSize(uprightSize(picture), target.viewSize, target.ratio);
  // `fitted` stays null here, since paintLayer applies the same test and draws the display picture
  // directly.
  if (drawnAsItIs(shown.display.size(), device)) return shown;
  shown.fitted =
      shown.display.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  shown.fitted.setDevicePixelRatio(target.ratio);
  return shown;
}

DisplayPicture makeDisplayPicture(const Image& image, const DisplayTarget& target) {
  return withFittedPicture(makeDisplayImage(image, target.screenBound), image, target);
}

// --- pictures -------------------------------------------------------------------------------

void ImageView::setImage(ImagePtr image, DisplayPicture shown) {
  // Taken before setLayer replaces the picture, because the choice between fitting and keeping the
  // place depends on the old size.
  const QSizeF before = pictureSize();
  setLayer(main_, std::move(image), std::move(shown));
  if (pictureSize() != before) {
    fitToView();
  } else {
    clampCentre();
    update();
  }
}

void ImageView::setComparisonImage(ImagePtr image, DisplayPicture shown) {
  // The signal depends on a change, so the state has to be read before the layer is replaced:
  // removing the photo while it shows also ends the showing.
  const bool wasShowing = isShowingComparison();
  setLayer(comparison_, std::move(image), std::move(shown));
  comparisonMayHaveChanged(wasShowing);
}

// A snapshot of the view's size and pixel ratio that background work can use without touching the
// widget. If the view is resized meanwhile, paintLayer finds that the fitted copy has the wrong
// size and makes another.
DisplayTarget ImageView::displayTarget(QSize screenBound) const {
  return {screenBound, QSizeF(size()), devicePixelRatioF()};
}

void ImageView::setLayer(Layer& layer, ImagePtr image, DisplayPicture shown) {
  layer.image = std::move(image);
  if (shown.display.isNull() && layer.image) {
    shown.display = makeDisplayImage(*layer.image, kFullDisplayBound);
  }
  layer.display = std::move(shown.display);
  // Drawn only while the view still has the size it was made for; paintLayer checks.
  layer.fitted = std::move(shown.fitted);
  // `full` may borrow the memory held by `pixels`, so it is dropped first.
  layer.full = QImage();
  layer.pixels = cv::Mat();
  prepareFullSize(layer);
}

// Zooming past the display picture's sharpness draws from the stored pixels. Upright ones are
// drawn where they lie; turned ones are turned once, in the background.
void ImageView::prepareFullSize(Layer& layer) {
  if (!layer.image) return;
  // The picture was small enough not to be shrunk, so the display picture already is the full-size
  // one and its data is shared.
  if (layer.display.size() == uprightSize(*layer.image)) {
    layer.full = layer.display;
    return;
  }
  if (layer.image->orientation() == Orientation::Up) {
    // The QImage made below does not own its pixels; this Mat shares ownership and keeps them
    // alive for as long as `full` points at them.
    layer.pixels = layer.image->storedPixels();
    if (layer.pixels.empty()) return;
    layer.full = QImage(layer.pixels.data, layer.pixels.cols, layer.pixels.rows,
                        static_cast<qsizetype>(layer.pixels.step),
                        layer.image->isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    return;
  }
  // Until this finishes `full` is null and paintLayer makes do with the display picture. The view
  // is held by a QPointer because it may be destroyed meanwhile, while the image is held by its
  // own pointer.
  runInBackground([self = QPointer(this), image = layer.image] {
    QImage upright = uprightQImage(*image);
    runOnMain([self, image, upright = std::move(upright)] {
      if (!self) return;
      // Comparing the image drops a result whose picture has been replaced in the meantime, and
      // serves both layers when they show the same one.
      for (Layer* shown : {&self->main_, &self->comparison_}) {
        if (shown->image == image) shown->full = upright;
      }
    });
  });
}

// --- comparing ------------------------------------------------------------------------------

bool ImageView::isShowingComparison() const {
  // Key and pointer are kept apart, so letting go of one does not end the showing while the other
  // still holds it.
  return !comparison_.display.isNull() && (shownByKey_ || held_);
}

void ImageView::setShowingComparison(bool showing) {
  if (showing == shownByKey_) return;
  const bool wasShowing = isShowingComparison();
  shownByKey_ = showing;
  comparisonMayHaveChanged(wasShowing);
}

void ImageView::setHeld(bool held) {
  if (held == held_) return;
  const bool wasShowing = isShowingComparison();
  held_ = held;
  comparisonMayHaveChanged(wasShowing);
}

void ImageView::comparisonMayHaveChanged(bool wasShowing) {
  // Pressing the key while the pointer already holds the photo changes nothing visible, so
  // listeners hear nothing.
  if (isShowingComparison() != wasShowing) emit comparisonShown(isShowingComparison());
  update();
}

void ImageView::setSplit(bool split) {
  split_ = split;
  // The divider can appear or vanish under a resting pointer, with no move event to correct the
  // cursor.
  updateCursor(mapFromGlobal(QCursor::pos()));
  update();
}

void ImageView::setSplitPosition(double position) {
  splitPosition_ = std::clamp(position, 0.0, 1.0);
  update();
}

double ImageView::dividerX() const {
  const QRectF shown = pictureRect();
  // The fraction is of the whole picture, which may reach past the view when zoomed. With the left
  // edge at -500, width 2000 and position 0.1 the divider would be at -300; it is held at 0, where
  // it can still be grabbed.
  return std::clamp(shown.left() + shown.width() * splitPosition_, 0.0, double(width()));
}

bool ImageView::nearDivider(QPointF point) const {
  return split_ && !comparison_.display.isNull() &&
         std::abs(point.x() - dividerX()) <= kDividerReach;
}

// --- zoom and pan ---------------------------------------------------------------------------

QSizeF ImageView::pictureSize() const {
  if (main_.image) return uprightSize(*main_.image);
  return main_.display.size();
}

double ImageView::fitScale() const {
  const QSizeF picture = pictureSize();
  if (picture.isEmpty()) return 1.0;
  return std::min(width() / picture.width(), height() / picture.height());
}

// zoom_ counts device pixels and painting uses view pixels: zoom 1 on a screen of ratio 2 is a
// scale of 0.5.
double ImageView::scale() const { return fitted_ ? fitScale() : zoom_ / devicePixelRatioF(); }

double ImageView::zoom() const { return scale() * devicePixelRatioF(); }

QRectF ImageView::pictureRect() const {
  const double s = scale();
  const QPointF middle(width() / 2.0, height() / 2.0);
  // centre_ is in picture pixels, so scaling it gives the distance from the picture's corner to
  // the middle of the view.
  return {middle - centre_ * s, pictureSize() * s};
}

void ImageView::clampCentre() {
  const QSizeF picture = pictureSize();
  const double s = scale();
  const auto clampAxis = [](double value, double length, double half) {
    // `half` is half the view measured in picture pixels. A length of 1000 with half 200 keeps the
    // centre within 200 to 800, so no edge comes inside the view; a length of 300 fits entirely
    // and is centred at 150.
    return length <= 2 * half ? length / 2 : std::clamp(value, half, length - half);
  };
  centre_ = {clampAxis(centre_.x(), picture.width(), width() / 2.0 / s),
             clampAxis(centre_.y(), picture.height(), height() / 2.0 / s)};
}

void ImageView::fitToView() {
  fitted_ = true;
  const QSizeF picture = pictureSize();
  centre_ = {picture.width() / 2, picture.height() / 2};
  update();
  emit zoomChanged();
}

void ImageView::zoomTo(double zoom, QPointF anchor) {
  if (pictureSize().isEmpty()) return;
  zoom = std::min(zoom, kMaxZoom);
  // Zooming out stops at the fitted size, with a little slack for rounding after repeated steps. A
  // picture whose fitted zoom exceeds kMaxZoom, such as 100 pixels across a view of 1000,
  // therefore stays fitted.
  if (zoom <= fitScale() * devicePixelRatioF() * 1.0001) {
    fitToView();
    return;
  }
  const QPointF middle(width() / 2.0, height() / 2.0);
  // This must use the old scale, before fitted_ and zoom_ change. In a view 800 wide with centre
  // 1000, scale 1 and anchor 600, the anchored point is 1200; at scale 2 the new centre is 1200 -
  // 100 = 1100.
  const QPointF pictureAnchor = centre_ + (anchor - middle) / scale();
  fitted_ = false;
  zoom_ = zoom;
  centre_ = pictureAnchor - (anchor - middle) / scale();
  clampCentre();
  updateCursor(mapFromGlobal(QCursor::pos()));
  update();
  emit zoomChanged();
}

void ImageView::zoomBy(double factor, QPointF anchor) { zoomTo(zoom() * factor, anchor); }

QPointF ImageView::keyboardAnchor() const {
  const QPointF pointer = mapFromGlobal(QCursor::pos());
  if (rect().contains(pointer.toPoint())) return pointer;
  return {width() / 2.0, height() / 2.0};
}

void ImageView::panBy(QPointF delta) {
  if (fitted_) return;
  // Moving the picture right brings a point further left to the middle, hence the minus: 10 view
  // pixels at scale 0.5 move the centre by 20 picture pixels.
  centre_ -= delta / scale();
  clampCentre();
  update();
}

void ImageView::resizeEvent(QResizeEvent*) {
  // Both copies were made for the old size. They are remade at the next fitted paint.
  main_.fitted = QImage();
  comparison_.fitted = QImage();
  if (fitted_) {
    fitToView();
  } else {
    clampCentre();
  }
}

// --- input ----------------------------------------------------------------------------------

void ImageView::wheelEvent(QWheelEvent* event) {
  const int notches = event->angleDelta().y();
  if (notches == 0 || pictureSize().isEmpty()) {
    event->ignore();
    return;
  }
  // Qt reports 120 for an ordinary wheel notch, so -240 multiplies the zoom by 1.25 to the power
  // -2, or 0.64, and fine wheels and touchpads give fractions of a step.
  zoomBy(std::pow(kZoomStep, notches / 120.0), event->position());
  event->accept();
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressPoint_ = lastPoint_ = event->position();
  // The divider is tested first, so grabbing it never shows the photo.
  if (nearDivider(pressPoint_)) {
    drag_ = Drag::Divider;
    return;
  }
  drag_ = Drag::Pending;
  // A fitted picture cannot be panned, so pressing shows the photo at once.
  if (fitted_) {
    setHeld(true);
  } else {
    holdTimer_.start();
  }
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF point = event->position();
  if (drag_ == Drag::Divider) {
    const QRectF shown = pictureRect();
    // The inverse of dividerX: left edge -200, width 1200 and pointer at 400 give 0.5. Positions
    // beyond the picture are clamped by setSplitPosition.
    if (shown.width() > 0) setSplitPosition((point.x() - shown.left()) / shown.width());
  } else if (drag_ == Drag::Pending &&
             (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
    holdTimer_.stop();
    // The photo is put away before panning or dragging out begins, so listeners of dragOutStarted
    // find the view showing its own picture again.
    setHeld(false);
    // A fitted picture has nowhere to pan: dragging it takes it out of the window.
    drag_ = fitted_ ? Drag::None : Drag::Panning;
    if (fitted_) emit dragOutStarted();
  }
  if (drag_ == Drag::Panning) panBy(point - lastPoint_);
  // Updated during the undecided stage as well, so panning starts from the latest move without
  // jumping by the distance already covered.
  lastPoint_ = point;
  updateCursor(point);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A click shorter than the hold time on a zoomed picture thus never shows the photo.
  holdTimer_.stop();
  drag_ = Drag::None;
  setHeld(false);
  updateCursor(event->position());
}

void ImageView::updateCursor(QPointF point) {
  if (drag_ == Drag::Panning) {
    setCursor(Qt::ClosedHandCursor);
  } else if (drag_ == Drag::Divider || nearDivider(point)) {
    setCursor(Qt::SplitHCursor);
  } else if (!fitted_) {
    setCursor(Qt::OpenHandCursor);
  } else {
    unsetCursor();
  }
}

// --- painting -------------------------------------------------------------------------------

void ImageView::paintLayer(QPainter& painter, Layer& layer, const QRectF& clip) {
  if (layer.display.isNull()) return;
  const QRectF target = pictureRect();
  const QRectF visible = target & QRectF(rect()) & clip;
  if (visible.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  painter.save();
  painter.setClipRect(clip);
  if (fitted_) {
    const QSize device = fittedDeviceSize(pictureSize(), QSizeF(size()), ratio);
    // A display picture made for this view's size is drawn as it is.
    if (drawnAsItIs(layer.display.size(), device)) {
      painter.drawImage(target, layer.display);
      painter.restore();
      return;
    }
    // Otherwise scaled once per size, not on every repaint.
    if (layer.fitted.size() != device) {
      // Reached when no ready-made copy came with the picture or the view's size has changed
      // since.
      layer.fitted = layer.display.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      layer.fitted.setDevicePixelRatio(ratio);
    }
    // The copy carries the pixel ratio, so 1600 x 1200 pixels at ratio 2 cover 800 x 600 view
    // pixels, one image pixel to each device pixel.
    painter.drawImage(target.topLeft(), layer.fitted);
  } else {
    // Only the visible part is drawn, from the sharpest source the zoom needs.
    const QSizeF picture = pictureSize();
    // A display picture 1500 wide of a 6000 wide original suffices up to zoom 0.25; beyond that
    // the full-size one is used once it exists.
    const bool displaySharpEnough = layer.display.width() >= picture.width() * zoom();
    const QImage& source = displaySharpEnough || layer.full.isNull() ? layer.display : layer.full;
    const double sx = source.width() / picture.width();
    const double sy = source.height() / picture.height();
    const double s = scale();
    // From view pixels to picture pixels by s, then to source pixels by sx and sy: an offset of
    // 200 at scale 0.5 is 400 picture pixels, or 100 in a source a quarter as wide.
    const QRectF shownPart((visible.left() - target.left()) / s * sx,
                           (visible.top() - target.top()) / s * sy, visible.width() / s * sx,
                           visible.height() / s * sy);
    // From zoom 2 upwards smoothing is off, so single pixels show as crisp squares.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom() < 2.0);
    painter.drawImage(visible, source, shownPart);
  }
  painter.restore();
}

void ImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A quiet ground a shade off the fields' colour: near black when dark, a pale grey when light.
  painter.fillRect(rect(), palette().color(QPalette::Base).darker(112));
  if (main_.display.isNull()) return;
  const QRectF whole(rect());
  // Captions sit in the picture's top corners, or the view's when the picture overfills it.
  const QRectF shown = pictureRect() & whole;
  const QPointF captionLeft = shown.topLeft() + QPointF(10, 10);
  if (isShowingComparison()) {
    paintLayer(painter, comparison_, whole);
    drawCaption(painter, captionLeft, tr("Photo"));
    return;
  }
  if (!split_ || comparison_.display.isNull()) {
    paintLayer(painter, main_, whole);
    return;
  }
  const double x = dividerX();
  // The two clips meet at the divider, and both layers use the same rectangle, so the picture
  // continues across the line.
  paintLayer(painter, comparison_, QRectF(0, 0, x, height()));
  paintLayer(painter, main_, QRectF(x, 0, width() - x, height()));

  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(255, 255, 255, 230), 2));
  painter.drawLine(QPointF(x, 0), QPointF(x, height()));
  const QPointF middle(x, height() / 2.0);
  painter.setBrush(QColor(255, 255, 255, 235));
  painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
  painter.drawEllipse(middle, kHandleRadius, kHandleRadius);
  // Two small arrows on the handle: it moves sideways.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(40, 40, 40));
  for (const double side : {-1.0, 1.0}) {
    QPainterPath arrow;
    arrow.moveTo(middle + QPointF(side * 9, 0));
    arrow.lineTo(middle + QPointF(side * 3, -5));
    arrow.lineTo(middle + QPointF(side * 3, 5));
    arrow.closeSubpath();
    painter.drawPath(arrow);
  }
  const QFontMetricsF metrics(painter.font());
  drawCaption(painter, captionLeft, tr("Photo"));
  const QString result = tr("Result");
  // 26 is the caption's 16 of padding plus a margin of 10, matching the left side: with the right
  // edge at 800 and text 40 wide, the box runs from 734 to 790.
  drawCaption(painter, {shown.right() - metrics.horizontalAdvance(result) - 26, captionLeft.y()},
              result);
}

}  // namespace drawlume::ui
