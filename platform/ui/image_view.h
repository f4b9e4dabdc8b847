#pragma once

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include "platform/imaging/image.h"
#include "platform/ui/display_picture.h"

namespace drawlume::ui {

// Shows one picture upright on a dark backdrop, fitted to the view by default. The wheel zooms
// around the pointer up to kMaxZoom, dragging pans a zoomed picture, and a second picture (the
// photo a result was made from) can be shown instead while the view is held down, or beside the
// first in a split with a draggable divider. Painting draws only what is visible: the shrunk
// display picture while it is sharp enough, the stored pixels beyond that.
class ImageView : public QWidget {
  Q_OBJECT

 public:
  // Screen pixels per picture pixel: 1 is 100 %.
  static constexpr double kMaxZoom = 4.0;
  // Each wheel notch or zoom key multiplies the zoom by this.
  static constexpr double kZoomStep = 1.25;

  explicit ImageView(QWidget* parent = nullptr);

  const ImagePtr& image() const { return main_.image; }
  // `shown` is the picture as it will be drawn, made beforehand off the main thread by
  // makeDisplayPicture for displayTarget(); without it the view makes what it needs now, which
  // takes longer than a frame for a large picture. A picture of the same size keeps the zoom and
  // the place; another size is fitted.
  void setImage(ImagePtr image, DisplayPicture shown = {});

  // The picture compared with the shown one; none turns comparing off.
  void setComparisonImage(ImagePtr image, DisplayPicture shown = {});
  // What display pictures made now should fit, on a screen of `screenBound` pixels.
  DisplayTarget displayTarget(QSize screenBound) const;
  const ImagePtr& comparisonImage() const { return comparison_.image; }
  // Shows the comparison picture in place of the picture (while a key is held, say).
  void setShowingComparison(bool showing);
  // True while the comparison picture is what is seen, held by the pointer or set.
  bool isShowingComparison() const;
  // The comparison picture left of a divider, the picture right of it.
  void setSplit(bool split);
  bool isSplit() const { return split_; }
  // Where the divider stands, as a fraction of the picture's shown width.
  double splitPosition() const { return splitPosition_; }
  void setSplitPosition(double position);

  bool isFitted() const { return fitted_; }
  // The zoom in screen pixels per picture pixel, also when fitted.
  double zoom() const;
  void fitToView();
  // Zooms so that the picture point under `anchor` (view coordinates) stays there.
  void zoomTo(double zoom, QPointF anchor);
  void zoomBy(double factor, QPointF anchor);
  // Where keyboard zooming centres: the pointer when it is over the view, else the middle.
  QPointF keyboardAnchor() const;
  // The picture point shown at the middle of the view, in picture pixels.
  QPointF centre() const { return centre_; }
  // Moves the picture by `delta` view pixels, within its edges.
  void panBy(QPointF delta);

 signals:
  void zoomChanged();
  void comparisonShown(bool shown);
  // The mouse pressed on a fitted picture moved away: the user drags the picture out.
  void dragOutStarted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // One picture as the view draws it.
  struct Layer {
    ImagePtr image;
    cv::Mat pixels;  // the stored pixels `full` shows, kept while it does
    QImage display;  // upright, shrunk to the screen
    QImage full;     // upright at full size; null until made
    QImage fitted;   // `display` scaled to the fitted size, made once per size
  };
  enum class Drag { None, Pending, Panning, Divider };

  void setLayer(Layer& layer, ImagePtr image, DisplayPicture shown);
  void prepareFullSize(Layer& layer);
  QSizeF pictureSize() const;
  double fitScale() const;
  // View pixels per picture pixel.
  double scale() const;
  QRectF pictureRect() const;
  void clampCentre();
  void paintLayer(QPainter& painter, Layer& layer, const QRectF& clip);
  double dividerX() const;
  bool nearDivider(QPointF point) const;
  void setHeld(bool held);
  // Repaints, and tells listeners when the photo started or stopped showing since `wasShowing`.
  void comparisonMayHaveChanged(bool wasShowing);
  void updateCursor(QPointF point);

  Layer main_;
  Layer comparison_;
  bool fitted_ = true;
  double zoom_ = 1.0;
  QPointF centre_;
  bool split_ = false;
  double splitPosition_ = 0.5;
  bool shownByKey_ = false;
  bool held_ = false;
  Drag drag_ = Drag::None;
  QPointF pressPoint_;
  QPointF lastPoint_;
  QTimer holdTimer_;
};

}  // namespace drawlume::ui
