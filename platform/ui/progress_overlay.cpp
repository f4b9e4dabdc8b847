/*
 * Covers a host widget with a dimmed layer, a spinner and a status text, and takes the input meant
 * for what lies beneath. showStatus and dismiss may come from any thread, so they only hand work
 * to the main thread, where present and withdraw touch the widget. While shown, the timer advances
 * angle_ and repaints just the rectangle that the last paintEvent left in spinnerRect_.
 */
#include "platform/ui/progress_overlay.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QTimer>

#include "platform/ui/dispatch.h"

namespace drawlume::ui {

namespace {

constexpr int kSpinnerDiameter = 44;
constexpr int kSpinnerPen = 5;
constexpr int kSpinStepDegrees = 12;
constexpr int kSpinIntervalMs = 33;
constexpr int kPanelPadding = 24;
constexpr int kPanelRadius = 14;

}  // namespace

ProgressOverlay::ProgressOverlay(QWidget* host) : QWidget(host), spin_(new QTimer(this)) {
  setObjectName(QStringLiteral("progressOverlay"));
  setFocusPolicy(Qt::StrongFocus);
  // Without this, mouse events the overlay does not handle itself would go on to the host.
  setAttribute(Qt::WA_NoMousePropagation);
  hide();
  spin_->setInterval(kSpinIntervalMs);
  connect(spin_, &QTimer::timeout, this, [this] {
    // Stays within 0 to 348: thirty steps of 12 degrees make one turn, which at 33 ms a step takes
    // about a second.
    angle_ = (angle_ + kSpinStepDegrees) % 360;
    // Only the spinner: repainting the whole translucent layer repaints the whole window beneath
    // it, thirty times a second.
    update(spinnerRect_.adjusted(-kSpinnerPen, -kSpinnerPen, kSpinnerPen, kSpinnerPen));
  });
  // A child widget is not told when its parent resizes, so the host's events are watched to keep
  // the layer covering it.
  host->installEventFilter(this);
}

void ProgressOverlay::showStatus(const QString& text) {
  // The overlay may be destroyed before the queued call runs; QPointer is null by then and the
  // call does nothing.
  runOnMain([self = QPointer(this), text] {
    if (self) self->present(text);
  });
}

void ProgressOverlay::dismiss() {
  runOnMain([self = QPointer(this)] {
    if (self) self->withdraw();
  });
}

void ProgressOverlay::present(const QString& text) {
  text_ = text;
  setAccessibleName(text);
  setGeometry(parentWidget()->rect());
  show();
  // Siblings added to the host after the overlay would otherwise be stacked above it.
  raise();
  setFocus(Qt::OtherFocusReason);
  spin_->start();
  update();
}

void ProgressOverlay::withdraw() {
  spin_->stop();
  hide();
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  }
  // The resize is only observed, not consumed, so the host still handles it.
  return QWidget::eventFilter(watched, event);
}

void ProgressOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor(0, 0, 0, 150));

  const QFontMetrics metrics(font());
  const QRect textBounds =
      metrics.boundingRect(QRect(0, 0, width() * 2 / 3, height()), Qt::AlignCenter, text_);
  // The three vertical paddings lie above the spinner, between it and the text, and below the
  // text. A text of 200 x 20 gives a panel of 248 x 136.
  const int panelWidth = std::max(textBounds.width(), kSpinnerDiameter) + 2 * kPanelPadding;
  const int panelHeight = kSpinnerDiameter + textBounds.height() + 3 * kPanelPadding;
  const QRect panel(rect().center().x() - panelWidth / 2, rect().center().y() - panelHeight / 2,
                    panelWidth, panelHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(30, 30, 34, 230));
  painter.drawRoundedRect(panel, kPanelRadius, kPanelRadius);

  const QRect spinner(panel.center().x() - kSpinnerDiameter / 2, panel.top() + kPanelPadding,
                      kSpinnerDiameter, kSpinnerDiameter);
  // Kept for the timer, which widens it by the pen width: half of the 5 pixel stroke falls outside
  // this rectangle.
  spinnerRect_ = spinner;
  painter.setPen(QPen(QColor(255, 255, 255, 60), kSpinnerPen));
  painter.drawEllipse(spinner);
  painter.setPen(QPen(Qt::white, kSpinnerPen, Qt::SolidLine, Qt::RoundCap));
  // Angles in sixteenths of a degree, counted anticlockwise; the arc turns clockwise.
  painter.drawArc(spinner, -angle_ * 16, 90 * 16);

  painter.setPen(Qt::white);
  painter.drawText(QRect(panel.left(), spinner.bottom() + kPanelPadding, panel.width(),
                         textBounds.height()),
                   Qt::AlignCenter, text_);
}

void ProgressOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ProgressOverlay::keyPressEvent(QKeyEvent* event) { event->accept(); }

// Tab and Backtab would otherwise carry the focus to a control beneath.
bool ProgressOverlay::focusNextPrevChild(bool) { return true; }

}  // namespace drawlume::ui
