/*
 * Links each widget to the next in list order; fewer than two change nothing.
 */
#include "platform/ui/focus_order.h"

#include <QWidget>

namespace drawlume::ui {

void setFocusOrder(const QList<QWidget*>& widgets) {
  for (qsizetype i = 1; i < widgets.size(); ++i) QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

}  // namespace drawlume::ui
