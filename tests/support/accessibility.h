#pragma once

#include <ostream>

#include <QAccessible>
#include <QList>
#include <QStringList>

class QAbstractItemView;
class QWidget;

// GoogleTest prints a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace drawlume::testing {

// What assistive technology reads of `widget`, through QAccessible.
QString accessibleText(const QWidget* widget, QAccessible::Text text);
QString accessibleName(const QWidget* widget);

// The visible controls inside `root` (buttons, sliders, lists, anything that takes the keyboard)
// and the entries of its lists, that have no accessible name; each as its class and object name.
QStringList unnamedControls(const QWidget& root);

// The accessible names of a list's entries, in order, and of the entry it reports as its focus,
// the one a screen reader announces. Asked of a new accessible interface each time: without a
// screen reader the toolkit does not tell a cached one that the list's model was reset.
QStringList entryNames(QAbstractItemView* view);
QString focusedEntryName(QAbstractItemView* view);

// The widgets Tab visits inside `root`, starting at `first`, once round.
QList<QWidget*> tabOrder(const QWidget& root, QWidget* first);

// The steps of `order` that go back up the screen, or leftwards within a row, each as
// "previous → next". Widgets whose vertical extents overlap share a row.
QStringList outOfReadingOrder(const QList<QWidget*>& order, const QWidget& root);

}  // namespace drawlume::testing
