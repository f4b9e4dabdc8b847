#pragma once

#include <QPixmap>
#include <QWidget>

namespace drawlume {

// One sample picture of the home screen: a square that the picture fills (cropped to its middle)
// with corners of radius 7. Without a picture the square stays empty.
class SamplePictureView : public QWidget {
  Q_OBJECT

 public:
  explicit SamplePictureView(QWidget* parent = nullptr);

  static constexpr qreal kCornerRadius = 7;

  const QPixmap& picture() const { return picture_; }
  void setPicture(const QPixmap& picture);
  // Makes the view a square of this side.
  void setSide(int side);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

}  // namespace drawlume
