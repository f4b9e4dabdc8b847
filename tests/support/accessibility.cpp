/*
 * Reads a widget tree the way assistive technology and the Tab key do, and gives back lists of
 * text or widgets that a test can compare or expect to be empty. Names come from QAccessible, with
 * list entries read through an interface rebuilt for each question. Tab order comes from Qt's
 * focus chain, and its result can be passed on to the reading-order check, which compares
 * positions on screen.
 */
#include "tests/support/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QWidget>

namespace drawlume::testing {

namespace {

// The list's accessible interface, made anew.
QAccessibleInterface* freshInterface(QAbstractItemView* view) {
  // Qt keeps one interface per object, so the kept one is deleted to make the next query build
  // another. Pointers to the old interface are invalid after this.
  if (QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(view)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
  }
  return QAccessible::queryAccessibleInterface(view);
}

QString described(const QWidget* widget) {
  return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                     widget->objectName());
}

// Buttons, sliders and item views count even when they refuse the focus, since a screen reader can
// still reach them.
bool isControl(const QWidget* widget) {
  return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(widget) ||
         qobject_cast<const QAbstractSlider*>(widget) ||
         qobject_cast<const QAbstractItemView*>(widget);
}

}  // namespace

QString accessibleText(const QWidget* widget, QAccessible::Text text) {
  QAccessibleInterface* interface =
      QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
  // A widget without an interface gives empty text, so it is reported as unnamed.
  return interface ? interface->text(text) : QString();
}

QString accessibleName(const QWidget* widget) { return accessibleText(widget, QAccessible::Name); }

QStringList unnamedControls(const QWidget& root) {
  QStringList unnamed;
  for (const QWidget* widget : root.findChildren<QWidget*>()) {
    // Nothing counts as visible until the root is shown, so a hidden root gives an empty list
    // whatever its controls are called.
    if (!widget->isVisible() || !isControl(widget)) continue;
    if (accessibleName(widget).trimmed().isEmpty()) unnamed << described(widget);
    if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(widget))) {
      const QStringList entries = entryNames(view);
      for (qsizetype row = 0; row < entries.size(); ++row) {
        if (entries[row].trimmed().isEmpty()) {
          unnamed << QStringLiteral("%1 entry %2").arg(described(widget)).arg(row);
        }
      }
    }
  }
  return unnamed;
}

QStringList entryNames(QAbstractItemView* view) {
  QStringList names;
  QAccessibleInterface* list = freshInterface(view);
  if (!list) return names;
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* entry = list->child(i);
    // Children of other roles are left out, so a position in the result can differ from the
    // child's index.
    if (entry && entry->role() == QAccessible::ListItem) names << entry->text(QAccessible::Name);
  }
  return names;
}

QString focusedEntryName(QAbstractItemView* view) {
  QAccessibleInterface* list = freshInterface(view);
  QAccessibleInterface* focused = list ? list->focusChild() : nullptr;
  // Empty both when no entry has the focus and when the focused one has no name.
  return focused ? focused->text(QAccessible::Name) : QString();
}

QList<QWidget*> tabOrder(const QWidget& root, QWidget* first) {
  QList<QWidget*> order;
  QWidget* widget = first;
  // The chain is a ring through the whole window, so widgets outside the root are passed over, not
  // taken as the end. The first widget must not be null, and it is looked at before the end test,
  // which would otherwise stop at once.
  do {
    if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
        (widget == &root || root.isAncestorOf(widget))) {
      order << widget;
    }
    widget = widget->nextInFocusChain();
  } while (widget && widget != first);
  return order;
}

QStringList outOfReadingOrder(const QList<QWidget*>& order, const QWidget& root) {
  QStringList wrong;
  for (qsizetype i = 1; i < order.size(); ++i) {
    // Both rectangles are put in the root's coordinates, as the widgets may have different
    // parents; each must be inside the root.
    const QRect before(order[i - 1]->mapTo(&root, QPoint()), order[i - 1]->size());
    const QRect after(order[i]->mapTo(&root, QPoint()), order[i]->size());
    // QRect's bottom is the last pixel row, top + height - 1. For a widget at top 0 and 20 high
    // that is 19: a next one at top 18 shares its row and must not start further left, while one
    // at 19 or 20 is on a later row and may start anywhere.
    const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
    const bool forward = sameRow ? after.left() >= before.left() : after.top() >= before.bottom();
    if (!forward) wrong << described(order[i - 1]) + QStringLiteral(" → ") + described(order[i]);
  }
  return wrong;
}

}  // namespace drawlume::testing
