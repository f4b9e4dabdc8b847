#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "platform/ui/named_resources.h"

namespace drawlume::ui {

// The layout resources ("Main", "Editor"): each names screens by identifier, and each screen is
// built from its Qt Designer form by a factory registered here when the program starts.
using ScreenFactory = std::function<QWidget*()>;

void registerScreen(const QString& layout, const QString& identifier, ScreenFactory factory);

// A new screen of the layout and identifier, or none when nothing is registered under them.
QWidget* makeScreen(const QString& layout, const QString& identifier);

// The screen as the class the caller needs; a missing layout, identifier or a screen of another
// class is a fault of the application itself and stops it with a message naming what is missing.
template <class Screen>
Screen* instantiateScreen(const QString& layout, const QString& identifier) {
  QWidget* screen = makeScreen(layout, identifier);
  if (!screen) {
    missingApplicationResource(QStringLiteral("screen \"%1\" in layout \"%2\"").arg(identifier, layout));
  }
  auto* typed = qobject_cast<Screen*>(screen);
  if (!typed) {
    delete screen;
    missingApplicationResource(
        QStringLiteral("screen \"%1\" of class %2").arg(identifier, Screen::staticMetaObject.className()));
  }
  return typed;
}

}  // namespace drawlume::ui
