/*
 * Pins down the lists of styles and filters: their order, their spelling and how a raw value turns
 * into a case. Integer lists count from 0 without gaps, so a raw value is also a position in the
 * list, and the string lists are matched to them by that position. Lookups give an optional that
 * is empty for anything outside the list.
 */
#include "engine/catalogue.h"

#include <string>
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
  // The rows stand on both sides of each list's end: 12 sketch styles, 16 colour styles and 17
  // filters. The extreme values catch a narrowing before the range check: the low 32 bits of
  // INT64_MIN are all zero, so a cut value would pass as the first case.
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
  // The position counts from 0 in list order, so this is the seventh entry.
  EXPECT_EQ(position(*fromRawValue<SketchStyleString>("Sketch_Lite_shade")), 6u);
  // One capital letter differs here, and one trailing space in the next line; lookup neither folds
  // case nor trims.
  EXPECT_FALSE(fromRawValue<SketchStyleString>("Sketch_Lite_Shade"));
  EXPECT_FALSE(fromRawValue<SketchStyleString>("Sketch_Lite_shade "));
  EXPECT_FALSE(fromRawValue<SketchStyleString>(""));
  // The listed spelling has a capital C and a capital F, as position 1 shows in the next test.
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
  // The capital F belongs to this entry alone of the two checked here; position 7 is spelled
  // Colorful. Evening out the spelling would break lookups by text.
  EXPECT_EQ(caseName(*fromRawValue<NewColorStyle>(1)), "ColorFul_Rounded_Art");
  EXPECT_EQ(caseName(*fromRawValue<FilterTypes>(0)), "None");
  EXPECT_EQ(caseName(*fromRawValue<FilterTypes>(16)), "CIWhitePointAdjust");
}

// The pairing of model and string enumerations is purely positional, so a reordering of one list
// would silently show one look's thumbnail for another look.
TEST(Catalogue, ModelAndStringListsAgreeAtEveryPosition) {
  const auto sketch = allCases<SketchStyle>();
  const auto sketchStrings = allCases<SketchStyleString>();
  // One index reads both lists, which rests on their equal length of 12.
  for (std::size_t i = 0; i < sketch.size(); ++i) {
    EXPECT_EQ(rawValue(sketch[i]), static_cast<std::int64_t>(i));
    // The integer case's own name must equal the string case's text, so a swap in either list
    // fails at the first position it touches.
    EXPECT_EQ(caseName(sketch[i]), rawValue(sketchStrings[i]));
  }
  const auto color = allCases<NewColorStyle>();
  const auto colorStrings = allCases<NewColorStyleString>();
  for (std::size_t i = 0; i < color.size(); ++i) {
    EXPECT_EQ(rawValue(color[i]), static_cast<std::int64_t>(i));
    EXPECT_EQ(caseName(color[i]), rawValue(colorStrings[i]));
  }
}

TEST(Catalogue, SharedModelsSitAtTheirPositionsInBothTabs) {
  // Each pair is a sketch position, then a colour position. For {11, 1} both names are
  // ColorFul_Rounded_Art.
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
  // Comparing whole sets catches a missing style as well as an extra one. Positions 4, 5, 8 and 11
  // are the sketch side of the models shared with the colour tab; 9 is
  // horse_single_small_design_curls, which is not among those pairs.
  EXPECT_EQ(finished, (std::unordered_set<std::int64_t>{4, 5, 8, 9, 11}));
}

TEST(Catalogue, EqualityAndHashingFollowTheCase) {
  const auto cases = allCases<NewColorStyle>();
  const std::unordered_set<NewColorStyle> styles(cases.begin(), cases.end());
  // Two cases that compared equal would merge and leave fewer than 16. Equal hashes alone would
  // not, since the set still compares the values.
  EXPECT_EQ(styles.size(), 16u);
  EXPECT_EQ(*fromRawValue<NewColorStyleString>("Golden_Sketch_1"), NewColorStyleString::Golden_Sketch_1);
  EXPECT_NE(NewColorStyle::Pink_Rose_Style, NewColorStyle::Pink_Shine_Gradient);
}

}  // namespace
}  // namespace drawlume
