#pragma once

#include <QImage>
#include <QString>

#include "platform/imaging/image.h"
#include "platform/imaging/photo_metadata.h"

class QMenu;
class QMimeData;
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
// Files carry `photo`'s metadata: all of it when saved as, without the location (GPS) when handed
// to another program or e-mailed.
QMenu* makeShareMenu(QWidget* parent, ImagePtr image, ImageClipboard& clipboard,
                     const PhotoMetadata& photo = {});

// The picture as dragged out of the window into a file manager or another program: a file named
// like a saved one ("Drawlume-yyyyMMdd-HHmmss.jpg", PNG with transparency) in the cache folder,
// with `photo`'s metadata without the location, offered as its address and as image data. Null,
// with the reason in `error`, when the file could not be written.
QMimeData* makePictureDragData(const Image& image, const PhotoMetadata& photo, QString* error);

// Builds the menu and pops it up below `anchor` (at `anchor`'s centre when it has no area).
void showShareMenu(QWidget* anchor, ImagePtr image, ImageClipboard& clipboard,
                   const PhotoMetadata& photo = {});

}  // namespace drawlume::ui
