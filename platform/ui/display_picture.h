#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>

#include "platform/imaging/image.h"

// The pictures an ImageView draws, made off the main thread; defined with the view in
// image_view.cpp. Free of widgets, so work that is no screen can make them too.
namespace drawlume::ui {

// Where a view will draw pictures: the bound of its screen (the sharpest a zoomed-out picture can
// look) and the view's own size, in logical pixels, with its device pixel ratio.
struct DisplayTarget {
  QSize screenBound;
  QSizeF viewSize;
  qreal ratio = 1.0;
};

// A picture as a view draws it, made beforehand off the main thread: upright and shrunk to the
// screen, and shrunk further to the size the view shows it at while fitted (none when that is the
// display picture's own size, or the view's size was not known).
struct DisplayPicture {
  QImage display;
  QImage fitted;
};

// The picture upright and shrunk to fit within `bound` pixels (never enlarged): what a view
// draws. Turning and shrinking a 12-megapixel photo takes longer than a frame, so callers on the
// main thread's behalf do it in the background.
QImage makeDisplayImage(const Image& image, QSize bound);

// The size in device pixels at which a view of `viewSize` draws a picture of `picture` pixels
// fitted into it.
QSize fittedDeviceSize(QSizeF picture, QSizeF viewSize, qreal ratio);

// `display`, `picture` upright and shrunk to the screen, with its fitted picture for `target`
// made as well.
DisplayPicture withFittedPicture(QImage display, const Image& picture,
                                 const DisplayTarget& target);

// The picture as `target` draws it: makeDisplayImage and withFittedPicture in one.
DisplayPicture makeDisplayPicture(const Image& image, const DisplayTarget& target);

}  // namespace drawlume::ui
