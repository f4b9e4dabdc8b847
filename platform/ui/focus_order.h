#pragma once

#include <QList>

class QWidget;

namespace drawlume::ui {

// Makes Tab visit `widgets` in this order, so it can follow the screen from top to bottom whatever
// order the widgets were made in.
void setFocusOrder(const QList<QWidget*>& widgets);

}  // namespace drawlume::ui
