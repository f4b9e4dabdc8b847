#include "platform/ui/image_view.h"

#include <utility>

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/orientation.h"

namespace drawlume::ui {

namespace {

// Enough for the largest screens; a picture made without knowing the screen is shrunk to this.
const QSize kFullDisplayBound(3840, 3840);

}  // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(160, 120);
}

QImage makeDisplayImage(const Image& image, QSize bound) {
  const cv::Mat stored = image.storedPixels();
  if (stored.empty() || bound.isEmpty()) return {};
  const bool turned = swapsAxes(image.orientation());
  const QSize upright = turned ? QSize(stored.rows, stored.cols) : QSize(stored.cols, stored.rows);
  const QSize fitted = upright.width() <= bound.width() && upright.height() <= bound.height()
                           ? upright
                           : upright.scaled(bound, Qt::KeepAspectRatio).expandedTo({1, 1});
  cv::Mat shrunk;
  const cv::Size storedTarget = turned ? cv::Size(fitted.height(), fitted.width())
                                       : cv::Size(fitted.width(), fitted.height());
  if (storedTarget == stored.size()) {
    shrunk = stored;
  } else {
    cv::resize(stored, shrunk, storedTarget, 0, 0, cv::INTER_AREA);
  }
  const cv::Mat seen = applyOrientation(shrunk, image.orientation());
  const QImage view(seen.data, seen.cols, seen.rows, static_cast<qsizetype>(seen.step),
                    image.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  return view.copy();
}

void ImageView::setImage(ImagePtr image, QImage display) {
  image_ = std::move(image);
  if (display.isNull() && image_) display = makeDisplayImage(*image_, kFullDisplayBound);
  display_ = std::move(display);
  fitted_ = QImage();
  update();
}

void ImageView::resizeEvent(QResizeEvent*) { fitted_ = QImage(); }

void ImageView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window).darker(160));
  if (display_.isNull()) return;
  const qreal ratio = devicePixelRatioF();
  const QSize target = display_.size().scaled(size() * ratio, Qt::KeepAspectRatio);
  // Scaled once per size, not on every repaint.
  if (fitted_.size() != target) {
    fitted_ = display_.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted_.setDevicePixelRatio(ratio);
  }
  const QSizeF shown = QSizeF(fitted_.size()) / ratio;
  painter.drawImage(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), fitted_);
}

}  // namespace drawlume::ui
