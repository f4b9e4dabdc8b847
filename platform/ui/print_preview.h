#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

class QPrintPreviewDialog;
class QWidget;

namespace drawlume::ui {

// Where a picture of `picture`'s size goes on a page whose printable area is `page`: as large as
// fits, at the picture's own aspect, centred.
QRect fittedOnPage(QSize picture, QRect page);

// Qt's print preview of `picture`, fitted to the page, window-modal over `parent`'s window; its
// Print button opens the print dialog. The dialog deletes itself when closed.
QPrintPreviewDialog* showPrintPreview(QWidget* parent, const QImage& picture);

}  // namespace drawlume::ui
