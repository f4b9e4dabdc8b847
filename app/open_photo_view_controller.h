#pragma once

#include <memory>

#include "app/base_view_controller.h"

namespace Ui {
class OpenPhotoForm;
}

namespace drawlume {

// The first page of the window until the home screen takes its place: one button that asks for a
// photo. The window does the asking; this screen only says that the user wants to.
class OpenPhotoViewController : public BaseViewController {
  Q_OBJECT

 public:
  explicit OpenPhotoViewController(QWidget* parent = nullptr);
  ~OpenPhotoViewController() override;

 signals:
  void importRequested();

 private:
  std::unique_ptr<Ui::OpenPhotoForm> form_;
};

}  // namespace drawlume
