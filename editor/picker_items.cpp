/*
 * Answers the style picker's questions about an entry, given a tab segment and a row: how many
 * entries there are, how wide one is, which thumbnail it uses and what title it shows. Sketch and
 * colour names are derived from the enum's case names, with the row as raw value, while filter
 * titles come from a fixed table indexed by row. Nothing is stored between calls, so the order of
 * the enums and of that table alone decides what a row means.
 */
#include "editor/picker_items.h"

#include <array>
#include <cctype>
#include <string_view>

#include <QtGlobal>

#include "engine/catalogue.h"

namespace drawlume {

namespace {

constexpr int kSketchSegment = 0;
constexpr int kColorSegment = 1;
constexpr int kFilterSegment = 2;
// Stone_Color_Gradient stays in the colour list, so later rows keep their models, but is not shown.
constexpr std::int64_t kHiddenColorRow = 3;

template <class E>
std::string_view nameAt(std::int64_t row) {
  // A row that is no raw value of the enum gives an empty name, so the callers can build their
  // strings without a range check of their own.
  const auto value = fromRawValue<E>(row);
  return value ? caseName(*value) : std::string_view();
}

// "Sketch_Curl_Lady_Face" → "Sketch Curl Lady Face"; "SepiaTone" → "Sepia Tone".
std::string spaced(std::string_view name) {
  std::string text;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '_') {
      text.push_back(' ');
      continue;
    }
    // A capital starts a new word only right after a lower-case letter: in "SepiaTone" the T
    // follows an "a" and gets a space, while the L in "Curl_Lady" follows an underscore, which has
    // already become one. The casts are needed because these character functions are undefined for
    // negative char values.
    const bool startsWord = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                            std::islower(static_cast<unsigned char>(name[i - 1]));
    if (startsWord) text.push_back(' ');
    text.push_back(c);
  }
  return text;
}

// The filters' names as people read them, in the order of the filter list; literal, so the
// translation tools find them (context "LookTitle").
constexpr std::array kFilterTitles{
    QT_TRANSLATE_NOOP("LookTitle", "No Filter"),
    QT_TRANSLATE_NOOP("LookTitle", "Transfer"),
    QT_TRANSLATE_NOOP("LookTitle", "Tonal"),
    QT_TRANSLATE_NOOP("LookTitle", "Process"),
    QT_TRANSLATE_NOOP("LookTitle", "Noir"),
    QT_TRANSLATE_NOOP("LookTitle", "Mono"),
    QT_TRANSLATE_NOOP("LookTitle", "Instant"),
    QT_TRANSLATE_NOOP("LookTitle", "Fade"),
    QT_TRANSLATE_NOOP("LookTitle", "Chrome"),
    QT_TRANSLATE_NOOP("LookTitle", "Minimum Component"),
    QT_TRANSLATE_NOOP("LookTitle", "Maximum Component"),
    QT_TRANSLATE_NOOP("LookTitle", "Sepia Tone"),
    QT_TRANSLATE_NOOP("LookTitle", "Color Invert"),
    QT_TRANSLATE_NOOP("LookTitle", "Color Clamp"),
    QT_TRANSLATE_NOOP("LookTitle", "Linear to sRGB Tone Curve"),
    QT_TRANSLATE_NOOP("LookTitle", "Color Cube"),
    QT_TRANSLATE_NOOP("LookTitle", "White Point Adjust"),
};
// Adding a filter without a title stops the build here. Only the number is compared, so a
// reordered enum needs the table reordered by hand.
static_assert(kFilterTitles.size() == caseCount<FilterTypes>());

std::string readableFilterName(std::int64_t row) {
  return row >= 0 && row < std::int64_t(kFilterTitles.size())
             ? kFilterTitles[static_cast<std::size_t>(row)]
             : std::string();
}

}  // namespace

int pickerItemCount(int segment) {
  switch (segment) {
    case kSketchSegment:
      return static_cast<int>(caseCount<SketchStyle>());
    case kColorSegment:
      return static_cast<int>(caseCount<NewColorStyle>());
    case kFilterSegment:
      return static_cast<int>(caseCount<FilterTypes>());
    default:
      return 0;
  }
}

double pickerItemWidth(int segment, std::int64_t row, double cellSize) {
  // The hidden entry is still counted by pickerItemCount and keeps its row; only its width goes,
  // so row 4 stays row 4.
  return segment == kColorSegment && row == kHiddenColorRow ? 0.0 : cellSize;
}

std::string thumbnailName(int segment, std::int64_t row) {
  switch (segment) {
    case kSketchSegment:
      return std::string(caseName(StyleType::Sketch)) + "-" + std::string(nameAt<SketchStyle>(row));
    case kColorSegment:
      return std::string(caseName(StyleType::Color)) + "-" + std::string(nameAt<NewColorStyle>(row));
    default:
      return std::string(caseName(StyleType::Filters)) + "-" + std::to_string(row);
  }
}

std::string readableLookName(int segment, std::int64_t row) {
  switch (segment) {
    case kSketchSegment:
      return spaced(nameAt<SketchStyle>(row));
    case kColorSegment:
      return spaced(nameAt<NewColorStyle>(row));
    default:
      return readableFilterName(row);
  }
}

}  // namespace drawlume
