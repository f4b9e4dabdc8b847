#pragma once

#include <QImage>
#include <QWidget>

#include "platform/imaging/image.h"

namespace drawlume::ui {

// Shows one picture upright, scaled to fit and centred on a dark backdrop; none shows the backdrop.
class ImageView : public QWidget {
  Q_OBJECT

 public:
  explicit ImageView(QWidget* parent = nullptr);

  const ImagePtr& image() const { return image_; }
  // `display` is the picture as it will be drawn, made beforehand off the main thread by
  // makeDisplayImage; without it the view makes one now.
  void setImage(ImagePtr image, QImage display = {});

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  ImagePtr image_;
  QImage display_;
  QImage fitted_;
};

// The picture upright and shrunk to fit within `bound` pixels (never enlarged): what a view
// draws. Turning and shrinking a 12-megapixel photo takes longer than a frame, so callers on the
// main thread's behalf do it in the background.
QImage makeDisplayImage(const Image& image, QSize bound);

}  // namespace drawlume::ui
