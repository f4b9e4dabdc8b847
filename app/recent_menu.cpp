/*
 * Fills the menu from the stored list each time it is about to show, so photos added or removed
 * since then appear correctly. Each path becomes a widget row with two buttons: one reports the
 * choice through photoChosen, the other changes the store and has the menu rebuilt from it.
 * Opening and importing are left to whoever receives the signals.
 */
#include "app/recent_menu.h"

#include <QFileInfo>
#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QToolButton>
#include <QWidgetAction>

#include "app/recent_photos.h"
#include "platform/system/defaults.h"

namespace drawlume {

namespace {

// Builds one row. Whether the file exists is checked once here, so the greyed state holds until
// the next rebuild.
QWidget* entryRow(RecentMenu* menu, const QString& path) {
  const bool present = QFileInfo::exists(path);
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("recentEntry"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(4, 0, 4, 0);
  layout->setSpacing(2);
  auto* open = new QToolButton;
  open->setObjectName(QStringLiteral("openRecent"));
  open->setAutoRaise(true);
  open->setText(QFileInfo(path).fileName());
  open->setToolTip(present ? path : RecentMenu::tr("%1 (no longer there)").arg(path));
  open->setToolButtonStyle(Qt::ToolButtonTextOnly);
  open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  open->setEnabled(present);
  QObject::connect(open, &QToolButton::clicked, menu, [menu, path] {
    // A click on a button inside the row triggers no menu action, so the menu has to be closed
    // explicitly.
    menu->close();
    emit menu->photoChosen(path);
  });
  auto* remove = new QToolButton;
  remove->setObjectName(QStringLiteral("removeRecent"));
  remove->setAutoRaise(true);
  remove->setText(QStringLiteral("\u00d7"));
  remove->setToolTip(RecentMenu::tr("Remove from the list"));
  // The visible text is only a cross, so assistive tools get a name that says which photo it
  // concerns.
  remove->setAccessibleName(RecentMenu::tr("Remove %1 from the list").arg(open->text()));
  QObject::connect(remove, &QToolButton::clicked, menu, [menu, path] {
    RecentPhotos(system::Defaults::standard()).remove(path);
    menu->rebuild();
  });
  layout->addWidget(open, 1);
  layout->addWidget(remove);
  return row;
}

}  // namespace

RecentMenu::RecentMenu(QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("recentMenu"));
  setTitle(tr("Open Recent"));
  connect(this, &QMenu::aboutToShow, this, &RecentMenu::rebuild);
}

void RecentMenu::rebuild() {
  clear();
  QAction* import = addAction(tr("Import Photo…"), this, &RecentMenu::importRequested);
  import->setShortcut(QKeySequence::Open);
  // The window's own Ctrl+O does the work; here the key is only shown.
  import->setShortcutContext(Qt::WidgetShortcut);
  addSeparator();
  const QStringList paths = RecentPhotos(system::Defaults::standard()).paths();
  if (paths.isEmpty()) {
    addAction(tr("No recent photos"))->setEnabled(false);
    return;
  }
  for (const QString& path : paths) {
    // The menu is the parent, so clear() deletes these entries on the next rebuild instead of
    // letting them pile up.
    auto* entry = new QWidgetAction(this);
    entry->setDefaultWidget(entryRow(this, path));
    addAction(entry);
  }
}

}  // namespace drawlume
