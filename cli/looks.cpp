/*
 * Translates between the looks the program can apply and the text that names them. allLooks builds
 * the built-in looks from the engine's enums and version levels, and parseLook searches that list,
 * so a new enum case can be named without a change here. A look of the user's own is not in the
 * list: parseLook only records the number or name typed, to be resolved later. The keys,
 * descriptions and file stems all come from joinLook and differ only in separators and in whether
 * the name is kept.
 */
#include "cli/looks.h"

#include <charconv>

#include "engine/catalogue.h"
#include "filters/version_levels.h"

namespace drawlume::cli {

namespace {

template <class E>
void addTab(std::vector<Look>& looks, LookKind kind) {
  for (const E value : allCases<E>()) {
    looks.push_back({kind, static_cast<int>(position(value)), std::string(caseName(value))});
  }
}

std::optional<int> parseIndex(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "3x" stops early and is turned down, as are an empty text and
  // a value too large for int. A leading minus is accepted.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Kind, index and name joined by `separator`; the finish has neither index nor name.
std::string joinLook(const Look& look, char separator, char nameSeparator) {
  std::string text(lookKindName(look.kind));
  // A user's look named on the command line has no number until it is found.
  const bool numbered = look.kind != LookKind::Noir && look.index >= 0;
  if (numbered) {
    text.push_back(separator);
    text.append(std::to_string(look.index));
  }
  if (!look.name.empty()) {
    // After an index the name is a second part, as in "sketch/0 Sketch_2"; without one it takes
    // the index's place, as in "mine/My_Own".
    text.push_back(numbered ? nameSeparator : separator);
    text.append(look.name);
  }
  return text;
}

}  // namespace

std::vector<Look> allLooks() {
  std::vector<Look> looks;
  addTab<SketchStyle>(looks, LookKind::Sketch);
  addTab<NewColorStyle>(looks, LookKind::Color);
  addTab<FilterTypes>(looks, LookKind::Filter);
  // For versions the index is the level itself, counted from kFirstVersionLevel, not a position
  // from 0.
  for (int level = kFirstVersionLevel;
       level < kFirstVersionLevel + static_cast<int>(kVersionLevels.size()); ++level) {
    looks.push_back({LookKind::Version, level, {}});
  }
  looks.push_back({LookKind::Noir, 0, {}});
  return looks;
}

std::optional<Look> parseLook(std::string_view text) {
  const auto slash = text.find('/');
  const std::string_view kind = text.substr(0, slash);
  const std::string_view key = slash == std::string_view::npos ? "" : text.substr(slash + 1);
  const auto index = parseIndex(key);
  if (kind == lookKindName(LookKind::Mine) && !key.empty()) {
    // "mine/3" becomes index 3 without a name, and "mine/My_Own" index -1 with one. A name made
    // only of digits is therefore read as a number.
    return index && *index >= 0 ? Look{LookKind::Mine, *index, {}}
                                : Look{LookKind::Mine, -1, std::string(key)};
  }
  for (const Look& look : allLooks()) {
    if (lookKindName(look.kind) != kind) continue;
    // The finish matches only without a slash, so "noir/0" is refused. The check for an empty name
    // keeps "version/" from matching a version, whose name is empty too.
    if (look.kind == LookKind::Noir ? slash == std::string_view::npos
                                    : (index == look.index || (!look.name.empty() && key == look.name))) {
      return look;
    }
  }
  return std::nullopt;
}

std::string lookKey(const Look& look) { return joinLook({look.kind, look.index, {}}, '/', ' '); }

std::string describeLook(const Look& look) { return joinLook(look, '/', ' '); }

// parseLook compares against these words and joinLook starts with them, so changing one changes
// what users type as well as the output file names.
std::string_view lookKindName(LookKind kind) {
  switch (kind) {
    case LookKind::Sketch:
      return "sketch";
    case LookKind::Color:
      return "color";
    case LookKind::Filter:
      return "filter";
    case LookKind::Version:
      return "version";
    case LookKind::Noir:
      return "noir";
    case LookKind::Mine:
      return "mine";
  }
  return {};
}

std::string lookTitle(const Look& look) {
  switch (look.kind) {
    case LookKind::Sketch:
      // The index is cast straight back to the enum, which relies on position() giving the enum's
      // underlying value.
      return std::string(lookRow(static_cast<SketchStyle>(look.index)).title);
    case LookKind::Color:
      return std::string(lookRow(static_cast<NewColorStyle>(look.index)).title);
    case LookKind::Filter:
      return std::string(filterTitle(static_cast<FilterTypes>(look.index)));
    case LookKind::Version:
      return "Black and white " + std::to_string(look.index);
    case LookKind::Noir:
      return "Monochrome finish";
    case LookKind::Mine:
      // Before the look is resolved only the typed name is known, and that is empty for "mine/N".
      return look.user ? look.user->title : look.name;
  }
  return {};
}

std::string_view lookDescription(const Look& look) {
  if (look.kind == LookKind::Sketch) {
    return lookRow(static_cast<SketchStyle>(look.index)).description;
  }
  if (look.kind == LookKind::Color) {
    return lookRow(static_cast<NewColorStyle>(look.index)).description;
  }
  return {};
}

std::string lookFileStem(const Look& look) { return joinLook(look, '-', '-'); }

}  // namespace drawlume::cli
