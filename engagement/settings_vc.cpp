/*
 * Builds the settings page as a list of custom row widgets and runs one action per row. The vector
 * of sections drives it: the constructor settles its contents, reloadData makes one list item per
 * entry, and didSelectSection uses a row number as an index into the same vector, so the two must
 * stay in step. The list handles mouse and keys for the rows, whose own widgets take no input. The
 * container adds a title and a Cancel button around the page and only signals that it should be
 * dismissed.
 */
#include "engagement/settings_vc.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

#include "engagement/image_credits.h"
#include "engagement/privacy_agreement.h"
#include "engagement/project_addresses.h"
#include "engagement/rate_us_helper.h"
#include "engagement/share_text.h"
#include "platform/system/address_opener.h"
#include "platform/system/consent_service.h"
#include "platform/system/notification_center.h"
#include "platform/ui/toggle_switch.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/named_resources.h"

namespace drawlume {

namespace {

constexpr int kRowHeight = 50;
constexpr int kCompanionRowHeight = 80;
constexpr int kTitlePointSize = 15;
constexpr const char* kFontName = "Noteworthy";

// The row titles' font: "Noteworthy" at 15 pt where it is installed, the default font otherwise.
QFont rowFont() {
  QFont font = QFontDatabase::hasFamily(QLatin1String(kFontName)) ? QFont(QLatin1String(kFontName))
                                                                  : QApplication::font();
  font.setPointSize(kTitlePointSize);
  return font;
}

// The "chevron.right" symbol, tinted.
QPixmap chevron(const QColor& tint, qreal scale) {
  const QSizeF size(8, 14);
  // The pixmap is sized in device pixels but drawn in logical ones: at scale 2 it is 16 by 28
  // pixels, while the path below still uses 8 by 14. It must be filled first, as a new QPixmap
  // starts with undefined content.
  QPixmap pixmap((size * scale).toSize());
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(tint, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath path;
  // The 1.5 inset leaves room for the pen, which is 2 wide and so reaches 1 to either side of the
  // path; without it the round caps would be cut off.
  path.moveTo(1.5, 1.5);
  path.lineTo(size.width() - 1.5, size.height() / 2);
  path.lineTo(1.5, size.height() - 1.5);
  painter.drawPath(path);
  return pixmap;
}

// The companion's icon: a terminal prompt in the theme colour.
QPixmap companionIcon(const QColor& tint, qreal scale) {
  const int side = 48;
  QPixmap pixmap(QSize(side, side) * scale);
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(22, 22, 26));
  painter.drawRoundedRect(QRectF(0, 0, side, side), 10, 10);
  painter.setPen(QPen(tint, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF({{12, 16}, {22, 24}, {12, 32}}));
  painter.drawLine(QPointF(26, 33), QPointF(36, 33));
  return pixmap;
}

// The row is returned without a parent; reloadData hands it to the list, which then owns it. The
// object name of the switch matters, because setRemindersAllowed finds it by that name.
QWidget* makeRow(Sections section, const QColor& tint, qreal scale) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 0, 16, 0);
  layout->setSpacing(12);
  auto* title = new QLabel(sectionTitle(section));
  title->setObjectName(QStringLiteral("title"));
  title->setFont(rowFont());
  if (section == Sections::CompanionApp) {
    auto* icon = new QLabel;
    icon->setPixmap(companionIcon(tint, scale));
    layout->addWidget(icon);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* subtitle = new QLabel(QCoreApplication::translate(
        "drawlume::SettingsVC", "Every look from the command line, in batches"));
    subtitle->setObjectName(QStringLiteral("subtitle"));
    text->addStretch();
    text->addWidget(title);
    text->addWidget(subtitle);
    text->addStretch();
    layout->addLayout(text, 1);
  } else {
    // The stretch of 1 gives the title all spare width and so pushes the switch or chevron to the
    // right edge.
    layout->addWidget(title, 1);
  }
  if (section == Sections::Reminders) {
    auto* toggle = new ui::ToggleSwitch;
    toggle->setObjectName(QStringLiteral("remindersSwitch"));
    // The list takes the keys: Enter or Space on the row turns the switch.
    toggle->setFocusPolicy(Qt::NoFocus);
    toggle->setAccessibleName(sectionTitle(section));
    // The state is read once, when the row is built; later changes reach the switch through
    // setRemindersAllowed.
    toggle->setChecked(system::NotificationCenter::current().authorizationStatus() ==
                       system::AuthorizationStatus::Authorized);
    layout->addWidget(toggle);
  } else {
    auto* accessory = new QLabel;
    accessory->setObjectName(QStringLiteral("chevron"));
    accessory->setPixmap(chevron(tint, scale));
    layout->addWidget(accessory);
  }
  // This covers the child widgets too, so a click passes through to the list and arrives as
  // itemClicked. Otherwise the switch could take the click itself and turn without the stored
  // answer changing.
  row->setAttribute(Qt::WA_TransparentForMouseEvents);
  return row;
}

QString percentEncoded(const QString& text) {
  // The encoded bytes are plain ASCII, so reading them as Latin-1 loses nothing. An "&" in the
  // text becomes "%26" and cannot end the body field of the mail address early.
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

QString sectionTitle(Sections section) {
  // There is no default case, so a compiler that checks enum switches can point out a new section
  // without a title. The empty string at the end is reached only by a value outside the enum.
  switch (section) {
    case Sections::ShareApp:
      return QCoreApplication::translate("drawlume::SettingsVC", "Share App");
    case Sections::PrivacyPolicy:
      return QCoreApplication::translate("drawlume::SettingsVC", "Privacy Policy");
    case Sections::ImageCredits:
      return QCoreApplication::translate("drawlume::SettingsVC",
                                         "Image Credits: Freely Licensed Photos");
    case Sections::RateUs:
      return QCoreApplication::translate("drawlume::SettingsVC", "Rate Us Or Give Review");
    case Sections::Reminders:
      return QCoreApplication::translate("drawlume::SettingsVC", "Reminders");
    case Sections::PrivacySettings:
      return QCoreApplication::translate("drawlume::SettingsVC", "Privacy Settings");
    case Sections::CompanionApp:
      return QStringLiteral("drawlume-cli");
  }
  return {};
}

SettingsVC::SettingsVC(QWidget* parent)
    : QWidget(parent),
      sections_{Sections::ShareApp, Sections::PrivacyPolicy,   Sections::ImageCredits,
                Sections::RateUs,   Sections::Reminders,       Sections::PrivacySettings,
                Sections::CompanionApp},
      tableView_(new QListWidget(this)) {
  setWindowTitle(tr("Settings"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 8, 16, 16);
  layout->addWidget(tableView_);
  tableView_->setObjectName(QStringLiteral("settingsTable"));
  tableView_->setAccessibleName(tr("Settings"));
  tableView_->setSpacing(6);
  tableView_->setFrameShape(QFrame::NoFrame);
  tableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tableView_->setStyleSheet(QStringLiteral(
      "QListWidget { background: transparent; }"
      "QListWidget::item { background: palette(alternate-base); border-radius: 10px; }"
      "QListWidget::item:hover { background: palette(button); }"));
  // The list holds the keyboard focus, so its key events have to be caught by a filter on it; they
  // would not reach this widget's own handlers first.
  tableView_->installEventFilter(this);
  connect(tableView_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { didSelectSection(tableView_->row(item)); });

  const system::PrivacyOptionsRequirementStatus status =
      system::ConsentService::shared().privacyOptionsRequirementStatus();
  // The row has to go before reloadData builds the items. sections_ does not change after this,
  // which keeps row numbers and vector indexes equal.
  if (status != system::PrivacyOptionsRequirementStatus::Required) {
    std::erase(sections_, Sections::PrivacySettings);
  }
  reloadData();
}

void SettingsVC::reloadData() {
  tableView_->clear();
  const QColor tint = ui::requiredColor(QLatin1String(ui::kThemeColorName));
  const qreal scale = devicePixelRatioF();
  for (const Sections section : sections_) {
    auto* item = new QListWidgetItem(tableView_);
    const int height = section == Sections::CompanionApp ? kCompanionRowHeight : kRowHeight;
    // A width of 0 leaves the row to take the width of the list's viewport; only the height is
    // fixed here.
    item->setSizeHint(QSize(0, height));
    // The title is drawn by a label in the row widget and the item's own text stays empty, so
    // assistive tools need it given separately.
    item->setData(Qt::AccessibleTextRole, sectionTitle(section));
    tableView_->setItemWidget(item, makeRow(section, tint, scale));
  }
}

bool SettingsVC::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tableView_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // currentRow is -1 when no row is current, and the key then goes on to the list as usual.
    // Returning true for a handled key keeps the list from acting on it as well.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        tableView_->currentRow() >= 0) {
      didSelectSection(tableView_->currentRow());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SettingsVC::didSelectSection(int index) {
  // The index counts the rows actually listed, not the enum values: without Privacy Settings,
  // index 5 is CompanionApp, with it PrivacySettings. An index out of range runs nothing and only
  // clears the selection.
  if (index >= 0 && index < static_cast<int>(sections_.size())) {
    switch (sections_[static_cast<std::size_t>(index)]) {
      case Sections::ShareApp:
        shareApp();
        break;
      case Sections::PrivacyPolicy:
        openPrivacyPolicy();
        break;
      case Sections::ImageCredits:
        showImageCredits();
        break;
      case Sections::RateUs:
        openWriteReviewPage();
        break;
      case Sections::Reminders:
        // Flips the answer held by the notification centre, not the look of the switch. A question
        // not yet answered counts as not allowed, so the first press turns reminders on.
        setRemindersAllowed(!remindersAllowed());
        break;
      case Sections::PrivacySettings:
        openPrivacySettings();
        break;
      case Sections::CompanionApp:
        openCompanionAppPage();
        break;
    }
  }
  // Removes the highlight but leaves the current row, so the arrow keys and Enter carry on from
  // the same place.
  tableView_->clearSelection();
}

// The desktop has no share sheet: the text can be copied or sent by e-mail.
void SettingsVC::shareApp() {
  // popup returns at once while the menu is still open, so the menu lives on the heap and deletes
  // itself when it closes.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(tr("Copy"), this,
                  [] { QGuiApplication::clipboard()->setText(shareText()); });
  menu->addAction(tr("Send by E-mail…"), this, [] {
    // Both values go in through a single arg call, so a "%20" inside an inserted text is not
    // mistaken for a place marker.
    QDesktopServices::openUrl(
        QUrl(QStringLiteral("mailto:?subject=%1&body=%2")
                 .arg(percentEncoded(QStringLiteral("Drawlume")), percentEncoded(shareText()))));
  });
  // Item 0 is the Share App row: it comes first in sections_, and the only entry ever removed is a
  // later one. The rectangle is in viewport coordinates, hence the mapping through the viewport
  // and not the list.
  const QRect row = tableView_->visualItemRect(tableView_->item(0));
  menu->popup(tableView_->viewport()->mapToGlobal(row.bottomLeft()));
}

// The namespace qualifier is needed: without it the name would mean this method, which would call
// itself without end.
void SettingsVC::openPrivacyPolicy() { drawlume::openPrivacyPolicy(); }

void SettingsVC::showImageCredits() { ui::showAlert(this, imageCreditsText()); }

void SettingsVC::openWriteReviewPage() { RateUsHelper::shared().openWriteReviewPage(); }

void SettingsVC::openPrivacySettings() {
  system::ConsentService::shared().presentPrivacyOptionsForm(this,
                                                             [](const std::optional<QString>&) {});
}

void SettingsVC::openCompanionAppPage() {
  system::openAddressText(QLatin1String(kCompanionDocumentationAddress));
}

bool SettingsVC::remindersAllowed() const {
  // Asked afresh each time with no copy kept here; every status other than Authorized reads as
  // false.
  return system::NotificationCenter::current().authorizationStatus() ==
         system::AuthorizationStatus::Authorized;
}

void SettingsVC::setRemindersAllowed(bool allowed) {
  system::NotificationCenter::current().setAuthorized(allowed);
  // The row widgets are descendants of the list, so the search by name reaches the switch. It has
  // to be set here because the row ignores the mouse and the switch never turns by itself.
  auto* toggle = tableView_->findChild<ui::ToggleSwitch*>(QStringLiteral("remindersSwitch"));
  if (toggle) {
    toggle->setChecked(allowed);
  }
}

SettingsContainer::SettingsContainer(QWidget* parent)
    : BaseViewController(parent), settings_(new SettingsVC) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(16, 12, 16, 0);
  auto* cancel = new QPushButton(tr("Cancel"));
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setFlat(true);
  QPalette tinted = cancel->palette();
  tinted.setColor(QPalette::ButtonText, ui::requiredColor(QLatin1String(ui::kThemeColorName)));
  cancel->setPalette(tinted);
  connect(cancel, &QPushButton::clicked, this, &SettingsContainer::dismissSettings);
  bar->addWidget(cancel);
  bar->addStretch();
  layout->addLayout(bar);

  auto* title = new QLabel(settings_->windowTitle());
  title->setObjectName(QStringLiteral("largeTitle"));
  QFont large = title->font();
  large.setPointSize(26);
  large.setBold(true);
  title->setFont(large);
  title->setContentsMargins(32, 4, 16, 4);
  layout->addWidget(title);
  layout->addWidget(settings_, 1);

  // Escape does the same as Cancel, wherever the focus is in the window.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &SettingsContainer::dismissSettings);
}

// Closes and deletes nothing itself; whoever presented the container has to act on the signal.
void SettingsContainer::dismissSettings() { emit dismissRequested(); }

}  // namespace drawlume
