/*
 * Builds the page from the generated form, enlarges its title and passes the button's click on as
 * importRequested.
 */
#include "app/open_photo_view_controller.h"

#include <QFont>
#include <QPushButton>

#include "ui_Main.h"

namespace drawlume {

OpenPhotoViewController::OpenPhotoViewController(QWidget* parent)
    : BaseViewController(parent), form_(std::make_unique<Ui::OpenPhotoForm>()) {
  setObjectName(QStringLiteral("OpenPhotoViewController"));
  form_->setupUi(this);
  QFont title = form_->titleLabel->font();
  title.setPointSizeF(title.pointSizeF() * 2.6);
  title.setBold(true);
  form_->titleLabel->setFont(title);
  form_->importButton->setDefault(true);
  connect(form_->importButton, &QPushButton::clicked, this, &OpenPhotoViewController::importRequested);
}

// Defined here because deleting the form needs its complete type, which the header only forward
// declares.
OpenPhotoViewController::~OpenPhotoViewController() = default;

}  // namespace drawlume
