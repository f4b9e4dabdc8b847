#pragma once

#include <QPushButton>

namespace drawlume {

// A push button drawn at a scale of its size around its centre; the layout keeps its full size.
class GrowingButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(qreal scale READ scale WRITE setScale)

 public:
  explicit GrowingButton(QWidget* parent = nullptr);

  qreal scale() const { return scale_; }
  void setScale(qreal scale);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal scale_ = 1;
};

}  // namespace drawlume
