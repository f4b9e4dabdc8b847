#include "engine/catalogue.h"

#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>

#include <gtest/gtest.h>

namespace drawlume {
namespace {

TEST(Catalogue, IntegerConstructionAcceptsExactlyThePositions) {
  struct Case {
    const char* what;
    std::int64_t raw;
    bool sketch, color, filter;
  };
  const Case cases[] = {
      {"first", 0, true, true, true},          {"last sketch", 11, true, true, true},
      {"one past sketch", 12, false, true, true}, {"last colour", 15, false, true, true},
      {"one past colour", 16, false, false, true}, {"one past filters", 17, false, false, false},
      {"negative", -1, false, false, false},   {"very negative", INT64_MIN, false, false, false},
      {"huge", INT64_MAX, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fromRawValue<SketchStyle>(c.raw).has_value(), c.sketch);
    EXPECT_EQ(fromRawValue<NewColorStyle>(c.raw).has_value(), c.color);
    EXPECT_EQ(fromRawValue<FilterTypes>(c.raw).has_value(), c.filter);
  }
}

TEST(Catalogue, TextConstructionIsExactAndCaseSensitive) {
  EXPECT_EQ(fromRawValue<SketchStyleString>("Sketch_Lite_shade"),
            SketchStyleString::Sketch_Lite_shade);
  EXPECT_EQ(position(*fromRawValue<SketchStyleString>("Sketch_Lite_shade")), 6u);
  EXPECT_FALSE(fromRawValue<SketchStyleString>("Sketch_Lite_Shade"));
  EXPECT_FALSE(fromRawValue<SketchStyleString>("Sketch_Lite_shade "));
  EXPECT_FALSE(fromRawValue<SketchStyleString>(""));
  EXPECT_FALSE(fromRawValue<NewColorStyleString>("colorful_Rounded_Art"));
  EXPECT_EQ(fromRawValue<NewColorStyleString>("Colorful_Leafs_Shade_50_2"),
            NewColorStyleString::Colorful_Leafs_Shade_50_2);
  EXPECT_FALSE(fromRawValue<StyleType>("sketch"));
  EXPECT_EQ(fromRawValue<StyleType>("Filters"), StyleType::Filters);
  EXPECT_EQ(rawValue(StyleType::Color), "Color");
}

TEST(Catalogue, ListsHaveTheirLengthsAndKnownEntries) {
  EXPECT_EQ(allCases<SketchStyle>().size(), 12u);
  EXPECT_EQ(allCases<SketchStyleString>().size(), 12u);
  EXPECT_EQ(allCases<NewColorStyle>().size(), 16u);
  EXPECT_EQ(allCases<NewColorStyleString>().size(), 16u);
  EXPECT_EQ(allCases<FilterTypes>().size(), 17u);
  EXPECT_EQ(caseName(SketchStyle::horse_single_small_design_curls),
            "horse_single_small_design_curls");
  EXPECT_EQ(rawValue(SketchStyle::horse_single_small_design_curls), 9);
  EXPECT_EQ(caseName(*fromRawValue<NewColorStyle>(7)), "Colorful_Leafs_Shade_50_2");
  EXPECT_EQ(caseName(*fromRawValue<NewColorStyle>(1)), "ColorFul_Rounded_Art");
  EXPECT_EQ(caseName(*fromRawValue<FilterTypes>(0)), "None");
  EXPECT_EQ(caseName(*fromRawValue<FilterTypes>(16)), "CIWhitePointAdjust");
}

// The model resources are looked up by these names, letter for letter, and the thumbnails and the
// editor pair the model and string lists by position; the lists are checked against names written
// out independently here, so a reordering or a changed letter in the catalogue shows.
TEST(Catalogue, EveryPositionNamesItsModelResource) {
  constexpr std::string_view kSketchResources[] = {
      "Sketch_2", "Sketch_cartoon_MyStyleTransfer_lite_curve",
      "Sketch_MyStyleTransfer_proper_lines", "Sketch_MyStyleTransfer_lite_colors",
      "Color_Sketch_Lady_Face_Shade", "Cat_Gradient_Style_Sketch", "Sketch_Lite_shade",
      "Sketch_medium_shade_vertical", "Sketch_Curl_Animal_Hair", "horse_single_small_design_curls",
      "modified_model", "ColorFul_Rounded_Art"};
  constexpr std::string_view kColorResources[] = {
      "Blue_Feather_Curve", "ColorFul_Rounded_Art", "Cat_Gradient_Style_Sketch",
      "Stone_Color_Gradient", "Color_Sketch_Lady_Face_Shade", "Color_Sketch_People_Shade",
      "Sketch_Curl_Design_Best", "Colorful_Leafs_Shade_50_2", "Sketch_People_Shade",
      "Curl_ColorPaper_Pattern", "Fish_small_design_curls", "Pink_Rose_Style",
      "Pink_Shine_Gradient", "Sketch_Curl_Animal_Hair", "Sketch_Curl_Lady_Face",
      "Golden_Sketch_1"};
  ASSERT_EQ(allCases<SketchStyle>().size(), std::size(kSketchResources));
  ASSERT_EQ(allCases<NewColorStyle>().size(), std::size(kColorResources));
  for (std::size_t i = 0; i < std::size(kSketchResources); ++i) {
    SCOPED_TRACE(kSketchResources[i]);
    const auto position = static_cast<std::int64_t>(i);
    EXPECT_EQ(caseName(*fromRawValue<SketchStyle>(position)), kSketchResources[i]);
    EXPECT_EQ(rawValue(allCases<SketchStyleString>()[i]), kSketchResources[i]);
  }
  for (std::size_t i = 0; i < std::size(kColorResources); ++i) {
    SCOPED_TRACE(kColorResources[i]);
    const auto position = static_cast<std::int64_t>(i);
    EXPECT_EQ(caseName(*fromRawValue<NewColorStyle>(position)), kColorResources[i]);
    EXPECT_EQ(rawValue(allCases<NewColorStyleString>()[i]), kColorResources[i]);
  }
}

TEST(Catalogue, SharedModelsSitAtTheirPositionsInBothTabs) {
  const std::pair<std::int64_t, std::int64_t> shared[] = {{4, 4}, {5, 2}, {8, 13}, {11, 1}};
  for (const auto& [sketch, color] : shared) {
    EXPECT_EQ(caseName(*fromRawValue<SketchStyle>(sketch)),
              caseName(*fromRawValue<NewColorStyle>(color)));
  }
}

TEST(Catalogue, MonochromeFinishMarksExactlyTheRowsTheEditorFinishes) {
  std::unordered_set<std::int64_t> finished;
  for (const SketchStyle style : allCases<SketchStyle>()) {
    if (needsMonochromeFinish(style)) finished.insert(rawValue(style));
  }
  EXPECT_EQ(finished, (std::unordered_set<std::int64_t>{4, 5, 8, 9, 11}));
}

}  // namespace
}  // namespace drawlume
