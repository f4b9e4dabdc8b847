#pragma once

#include <QImage>

#include "app/base_view_controller.h"

namespace drawlume {

// The photo named at launch, shown at once from a screen-sized decode while the full photo is
// read in the background; the editor takes its place when that is done.
class PhotoPreviewScreen : public BaseViewController {
  Q_OBJECT

 public:
  explicit PhotoPreviewScreen(QImage preview, QWidget* parent = nullptr);

  const QImage& preview() const { return preview_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage preview_;
};

}  // namespace drawlume
