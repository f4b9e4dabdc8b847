#pragma once

#include <QMenu>
#include <QString>

namespace drawlume {

// The menu of the recent photos (RecentPhotos), built anew each time it opens: "Import Photo…"
// (Ctrl+O) first, then one row per photo with its name and a button that removes it from the list. A photo whose file is gone is greyed
// out and cannot be opened, only removed.
class RecentMenu : public QMenu {
  Q_OBJECT

 public:
  explicit RecentMenu(QWidget* parent = nullptr);

  // Fills the menu from the stored list; called when it is about to show.
  void rebuild();

 signals:
  void photoChosen(const QString& path);
  void importRequested();
};

}  // namespace drawlume
