#pragma once

#include <QImage>

#include "platform/imaging/image.h"

class QMenu;
class QPoint;
class QWidget;

namespace drawlume::ui {

// Where "Copy" puts a picture. Behind an interface because the desktop clipboard needs a running
// event loop and another program to own it, which tests do not have.
class ImageClipboard {
 public:
  virtual ~ImageClipboard() = default;
  virtual void setImage(const QImage& image) = 0;
};

// The desktop clipboard, offering the picture in every image format Qt can encode.
class SystemClipboard final : public ImageClipboard {
 public:
  void setImage(const QImage& image) override;
};

// The share menu for a picture: copy it to the clipboard, save it as a file of the user's choice,
// open it with the desktop's default viewer, and e-mail it as an attachment where the desktop has a
// mail helper. The menu is built for `image` and owned by `parent`; the caller pops it up.
QMenu* makeShareMenu(QWidget* parent, ImagePtr image, ImageClipboard& clipboard);

// Builds the menu and pops it up below `anchor` (at `anchor`'s centre when it has no area).
void showShareMenu(QWidget* anchor, ImagePtr image, ImageClipboard& clipboard);

}  // namespace drawlume::ui
