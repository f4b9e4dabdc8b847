#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/look_table.h"
#include "platform/effects/builtin_effect_list.h"

namespace drawlume {

// The editor's lists of looks as enumerations, from the look table (sketch and colour) and the
// built-in effects (filters). The position of an entry in its list is the key that travels from a
// tapped row to the code that applies it; the names are also the names of the model bundles and
// thumbnails, letter for letter.

#define DRAWLUME_CASE(name, ...) name,
#define DRAWLUME_NAME(name, ...) std::string_view(#name),

// The editor's tabs; the segment index is the position.
enum class StyleType { Sketch, Color, Filters };
enum class SketchStyle : std::int64_t { DRAWLUME_SKETCH_LOOKS(DRAWLUME_CASE) };
enum class SketchStyleString { DRAWLUME_SKETCH_LOOKS(DRAWLUME_CASE) };
enum class NewColorStyle : std::int64_t { DRAWLUME_COLOR_LOOKS(DRAWLUME_CASE) };
enum class NewColorStyleString { DRAWLUME_COLOR_LOOKS(DRAWLUME_CASE) };
enum class FilterTypes : std::int64_t { None, DRAWLUME_BUILTIN_EFFECTS(DRAWLUME_CASE) };

namespace catalogue_detail {

inline constexpr std::array kSketchNames{DRAWLUME_SKETCH_LOOKS(DRAWLUME_NAME)};
inline constexpr std::array kColorNames{DRAWLUME_COLOR_LOOKS(DRAWLUME_NAME)};
inline constexpr std::array kFilterNames{std::string_view("None"),
                                          DRAWLUME_BUILTIN_EFFECTS(DRAWLUME_NAME)};
#define DRAWLUME_TITLE(name, params, title) std::string_view(title),
inline constexpr std::array kFilterTitles{
    std::string_view(QT_TRANSLATE_NOOP("LookTitle", "No Filter")),
    DRAWLUME_BUILTIN_EFFECTS(DRAWLUME_TITLE)};
#undef DRAWLUME_TITLE
inline constexpr std::array kStyleTypeNames{std::string_view("Sketch"), std::string_view("Color"),
                                            std::string_view("Filters")};

}  // namespace catalogue_detail

#undef DRAWLUME_CASE
#undef DRAWLUME_NAME

// What each enumeration is: its case names in order, whether its raw value is the position (an
// integer) or the case name (text), and whether it offers the list of all its cases.
template <class E>
struct CaseTable;

template <>
struct CaseTable<StyleType> {
  static constexpr const auto& names = catalogue_detail::kStyleTypeNames;
  static constexpr bool integerRaw = false;
  static constexpr bool enumerable = false;
};
template <>
struct CaseTable<SketchStyle> {
  static constexpr const auto& names = catalogue_detail::kSketchNames;
  static constexpr bool integerRaw = true;
  static constexpr bool enumerable = true;
};
template <>
struct CaseTable<SketchStyleString> {
  static constexpr const auto& names = catalogue_detail::kSketchNames;
  static constexpr bool integerRaw = false;
  static constexpr bool enumerable = true;
};
template <>
struct CaseTable<NewColorStyle> {
  static constexpr const auto& names = catalogue_detail::kColorNames;
  static constexpr bool integerRaw = true;
  static constexpr bool enumerable = true;
};
template <>
struct CaseTable<NewColorStyleString> {
  static constexpr const auto& names = catalogue_detail::kColorNames;
  static constexpr bool integerRaw = false;
  static constexpr bool enumerable = true;
};
template <>
struct CaseTable<FilterTypes> {
  static constexpr const auto& names = catalogue_detail::kFilterNames;
  static constexpr bool integerRaw = true;
  static constexpr bool enumerable = true;
};

template <class E>
concept IntegerBacked = CaseTable<E>::integerRaw;
template <class E>
concept TextBacked = !CaseTable<E>::integerRaw;
template <class E>
concept Enumerable = CaseTable<E>::enumerable;

template <class E>
constexpr std::size_t caseCount() {
  return CaseTable<E>::names.size();
}

template <class E>
constexpr std::size_t position(E value) {
  return static_cast<std::size_t>(value);
}

// The case name; also the text form used in thumbnail and model names.
template <class E>
constexpr std::string_view caseName(E value) {
  return CaseTable<E>::names[position(value)];
}

template <IntegerBacked E>
constexpr std::int64_t rawValue(E value) {
  return static_cast<std::int64_t>(value);
}

template <TextBacked E>
constexpr std::string_view rawValue(E value) {
  return caseName(value);
}

// Every case in declaration order.
template <Enumerable E>
constexpr std::array<E, caseCount<E>()> allCases() {
  std::array<E, caseCount<E>()> cases{};
  for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = static_cast<E>(i);
  return cases;
}

// The case with this raw value; none outside 0 … count − 1.
template <IntegerBacked E>
constexpr std::optional<E> fromRawValue(std::int64_t raw) {
  if (raw < 0 || raw >= static_cast<std::int64_t>(caseCount<E>())) return std::nullopt;
  return static_cast<E>(raw);
}

// The case whose raw text matches exactly, letter case included.
template <TextBacked E>
constexpr std::optional<E> fromRawValue(std::string_view raw) {
  const auto& names = CaseTable<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == raw) return static_cast<E>(i);
  }
  return std::nullopt;
}

// The row of the look table behind a sketch or colour look.
constexpr const LookRow& lookRow(SketchStyle style) {
  return looksOfTab(LookTab::Sketch)[position(style)];
}
constexpr const LookRow& lookRow(NewColorStyle style) {
  return looksOfTab(LookTab::Color)[position(style)];
}

// The title a person reads for a filter: "No Filter", "Sepia Tone".
constexpr std::string_view filterTitle(FilterTypes filter) {
  return catalogue_detail::kFilterTitles[position(filter)];
}

// Whether the editor puts the monochrome finish on this sketch look.
constexpr bool needsMonochromeFinish(SketchStyle style) {
  return lookRow(style).monochromeFinish;
}

}  // namespace drawlume
