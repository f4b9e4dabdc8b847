#include "editor/picker_items.h"

#include <string_view>

#include "engine/catalogue.h"

namespace drawlume {

namespace {

constexpr int kSketchSegment = 0;
constexpr int kColorSegment = 1;
constexpr int kFilterSegment = 2;

template <class E>
std::string_view nameAt(std::int64_t row) {
  const auto value = fromRawValue<E>(row);
  return value ? caseName(*value) : std::string_view();
}

// The look table's row behind a sketch or colour tab's row; null outside the tab.
const LookRow* lookRowAt(int segment, std::int64_t row) {
  if (segment == kSketchSegment) {
    const auto style = fromRawValue<SketchStyle>(row);
    return style ? &lookRow(*style) : nullptr;
  }
  if (segment == kColorSegment) {
    const auto style = fromRawValue<NewColorStyle>(row);
    return style ? &lookRow(*style) : nullptr;
  }
  return nullptr;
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
  const LookRow* look = lookRowAt(segment, row);
  return look && !look->shown ? 0.0 : cellSize;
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
  if (segment == kSketchSegment || segment == kColorSegment) {
    const LookRow* look = lookRowAt(segment, row);
    return look ? std::string(look->title) : std::string();
  }
  const auto filter = fromRawValue<FilterTypes>(row);
  return filter ? std::string(filterTitle(*filter)) : std::string();
}

std::string lookDescription(int segment, std::int64_t row) {
  const LookRow* look = lookRowAt(segment, row);
  return look ? std::string(look->description) : std::string();
}

}  // namespace drawlume
