/*
 * Shows a window-modal print preview and paints the picture whenever the dialog asks for its
 * pages. The dialog drives the drawing: each paintRequested hands over a printer, and the handler
 * places the picture with fittedOnPage.
 */
#include "platform/ui/print_preview.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace drawlume::ui {

QRect fittedOnPage(QSize picture, QRect page) {
  if (picture.isEmpty() || page.isEmpty()) return {};
  // A 4000 x 3000 picture on a 2000 x 2800 page becomes 2000 x 1500 and starts 650 below the
  // page's top, half of the 1300 left over.
  const QSize fitted = picture.scaled(page.size(), Qt::KeepAspectRatio);
  return QRect(page.left() + (page.width() - fitted.width()) / 2,
               page.top() + (page.height() - fitted.height()) / 2, fitted.width(),
               fitted.height());
}

QPrintPreviewDialog* showPrintPreview(QWidget* parent, const QImage& picture) {
  auto* dialog = new QPrintPreviewDialog(parent ? parent->window() : nullptr);
  dialog->setObjectName(QStringLiteral("printPreview"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setWindowTitle(QObject::tr("Print Picture"));
  // Landscape pictures print across the page.
  dialog->printer()->setPageOrientation(picture.width() > picture.height()
                                            ? QPageLayout::Landscape
                                            : QPageLayout::Portrait);
  // The lambda holds its own QImage because painting happens after this function has returned, and
  // again whenever the preview is regenerated.
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [picture](QPrinter* printer) {
                     QPainter painter(printer);
                     painter.setRenderHint(QPainter::SmoothPixmapTransform);
                     const QRect page = painter.viewport();
                     painter.drawImage(fittedOnPage(picture.size(), page), picture);
                   });
  dialog->open();
  return dialog;
}

}  // namespace drawlume::ui
