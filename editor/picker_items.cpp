#include "editor/picker_items.h"

#include <cctype>
#include <string_view>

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
    const bool startsWord = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                            std::islower(static_cast<unsigned char>(name[i - 1]));
    if (startsWord) text.push_back(' ');
    text.push_back(c);
  }
  return text;
}

std::string readableFilterName(std::int64_t row) {
  const std::string_view name = nameAt<FilterTypes>(row);
  if (name == caseName(FilterTypes::None)) return "No Filter";
  for (const std::string_view prefix : {std::string_view("CIPhotoEffect"), std::string_view("CI")}) {
    if (name.starts_with(prefix)) return spaced(name.substr(prefix.size()));
  }
  return spaced(name);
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
