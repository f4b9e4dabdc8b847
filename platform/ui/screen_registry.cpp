/*
 * Maps each layout and identifier to a factory; makeScreen runs that factory anew on every call.
 */
#include "platform/ui/screen_registry.h"

#include <map>
#include <utility>

namespace drawlume::ui {

namespace {

// Created on first use, so registrations made during static initialisation work in whatever order
// files are initialised.
std::map<std::pair<QString, QString>, ScreenFactory>& factories() {
  static std::map<std::pair<QString, QString>, ScreenFactory> registered;
  return registered;
}

}  // namespace

void registerScreen(const QString& layout, const QString& identifier, ScreenFactory factory) {
  // Registering the same pair again replaces its factory.
  factories()[{layout, identifier}] = std::move(factory);
}

QWidget* makeScreen(const QString& layout, const QString& identifier) {
  const auto found = factories().find({layout, identifier});
  return found == factories().end() ? nullptr : found->second();
}

}  // namespace drawlume::ui
