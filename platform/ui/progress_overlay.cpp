#include "platform/ui/progress_overlay.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QPushButton>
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
constexpr int kBarHeight = 6;
constexpr int kBarWidth = 220;

}  // namespace

ProgressOverlay::ProgressOverlay(QWidget* host)
    : QWidget(host), cancel_(new QPushButton(tr("Cancel"), this)), spin_(new QTimer(this)) {
  setObjectName(QStringLiteral("progressOverlay"));
  cancel_->setObjectName(QStringLiteral("overlayCancelButton"));
  cancel_->setFocusPolicy(Qt::NoFocus);
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, &ProgressOverlay::cancelRequested);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoMousePropagation);
  hide();
  spin_->setInterval(kSpinIntervalMs);
  connect(spin_, &QTimer::timeout, this, [this] {
    angle_ = (angle_ + kSpinStepDegrees) % 360;
    // Only the spinner: repainting the whole translucent layer repaints the whole window beneath
    // it, thirty times a second.
    update(spinnerRect_.adjusted(-kSpinnerPen, -kSpinnerPen, kSpinnerPen, kSpinnerPen));
  });
  host->installEventFilter(this);
}

void ProgressOverlay::showStatus(const QString& text) {
  runOnMain([self = QPointer(this), text] {
    if (self) self->present(text);
  });
}

void ProgressOverlay::dismiss() {
  runOnMain([self = QPointer(this)] {
    if (self) self->withdraw();
  });
}

void ProgressOverlay::setProgress(int done, int total) {
  done_ = done;
  total_ = total;
  if (isVisible()) update(layoutPanel().panel);
}

void ProgressOverlay::present(const QString& text) {
  text_ = text;
  setAccessibleName(text);
  done_ = total_ = 0;
  setGeometry(parentWidget()->rect());
  cancel_->setVisible(cancellable_);
  cancel_->setGeometry(layoutPanel().button);
  show();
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
    cancel_->setGeometry(layoutPanel().button);
  }
  return QWidget::eventFilter(watched, event);
}

ProgressOverlay::Layout ProgressOverlay::layoutPanel() const {
  const QFontMetrics metrics(font());
  const QRect textBounds =
      metrics.boundingRect(QRect(0, 0, width() * 2 / 3, height()), Qt::AlignCenter, text_);
  const QSize button = cancellable_ ? cancel_->sizeHint() : QSize();
  const int contentWidth = std::max({textBounds.width(), kSpinnerDiameter, kBarWidth});
  const int panelWidth = contentWidth + 2 * kPanelPadding;
  const int panelHeight = kSpinnerDiameter + textBounds.height() + kBarHeight + 4 * kPanelPadding +
                          (cancellable_ ? button.height() + kPanelPadding : 0);
  Layout l;
  l.panel = QRect(rect().center().x() - panelWidth / 2, rect().center().y() - panelHeight / 2,
                  panelWidth, panelHeight);
  l.spinner = QRect(l.panel.center().x() - kSpinnerDiameter / 2, l.panel.top() + kPanelPadding,
                    kSpinnerDiameter, kSpinnerDiameter);
  l.text = QRect(l.panel.left(), l.spinner.bottom() + kPanelPadding, l.panel.width(),
                 textBounds.height());
  l.bar = QRect(l.panel.center().x() - kBarWidth / 2, l.text.bottom() + kPanelPadding, kBarWidth,
                kBarHeight);
  l.button = QRect(
      QPoint(l.panel.center().x() - button.width() / 2, l.bar.bottom() + kPanelPadding), button);
  return l;
}

void ProgressOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), QColor(0, 0, 0, 150));

  const Layout l = layoutPanel();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(30, 30, 34, 230));
  painter.drawRoundedRect(l.panel, kPanelRadius, kPanelRadius);

  spinnerRect_ = l.spinner;
  painter.setPen(QPen(QColor(255, 255, 255, 60), kSpinnerPen));
  painter.drawEllipse(l.spinner);
  painter.setPen(QPen(Qt::white, kSpinnerPen, Qt::SolidLine, Qt::RoundCap));
  // Angles in sixteenths of a degree, counted anticlockwise; the arc turns clockwise.
  painter.drawArc(l.spinner, -angle_ * 16, 90 * 16);

  painter.setPen(Qt::white);
  painter.drawText(l.text, Qt::AlignCenter, text_);

  if (total_ > 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawRoundedRect(l.bar, kBarHeight / 2.0, kBarHeight / 2.0);
    QRect filled = l.bar;
    filled.setWidth(l.bar.width() * std::clamp(done_, 0, total_) / total_);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(filled, kBarHeight / 2.0, kBarHeight / 2.0);
  }
}

void ProgressOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ProgressOverlay::keyPressEvent(QKeyEvent* event) { event->accept(); }

// Tab and Backtab would otherwise carry the focus to a control beneath.
bool ProgressOverlay::focusNextPrevChild(bool) { return true; }

}  // namespace drawlume::ui
