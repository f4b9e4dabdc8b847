/*
 * Checks the filter tab from the enum value through to finished pixels. A table pairs each
 * FilterTypes case with a built-in effect name, and the parameterised tests run every entry over a
 * generated photo to compare size, flags, colour change and alpha. The remaining tests cover the
 * lookup by name, the input key, pixel-buffer sources, concurrent use and failures. Two forms of
 * each call matter here: the render forms return an error text, while the apply forms turn the
 * same failure into a fallback value.
 */
#include "filters/filters_helper.h"

#include <array>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/catalogue.h"
#include "platform/effects/builtin_effects.h"
#include "platform/effects/filter.h"
#include "platform/imaging/pixel_buffer.h"
#include "tests/filters/fixture_photo.h"
#include "tests/filters/pixel_probe.h"

namespace drawlume {
namespace {

struct FilterEntry {
  FilterTypes type;
  std::string_view name;
};

// The filter tab as the user sees it: every entry and the built-in filter it runs.
constexpr std::array<FilterEntry, 17> kEntries{{
    {FilterTypes::None, ""},
    {FilterTypes::CIPhotoEffectTransfer, "CIPhotoEffectTransfer"},
    {FilterTypes::CIPhotoEffectTonal, "CIPhotoEffectTonal"},
    {FilterTypes::CIPhotoEffectProcess, "CIPhotoEffectProcess"},
    {FilterTypes::CIPhotoEffectNoir, "CIPhotoEffectNoir"},
    {FilterTypes::CIPhotoEffectMono, "CIPhotoEffectMono"},
    {FilterTypes::CIPhotoEffectInstant, "CIPhotoEffectInstant"},
    {FilterTypes::CIPhotoEffectFade, "CIPhotoEffectFade"},
    {FilterTypes::CIPhotoEffectChrome, "CIPhotoEffectChrome"},
    {FilterTypes::CIMinimumComponent, "CIMinimumComponent"},
    {FilterTypes::CIMaximumComponent, "CIMaximumComponent"},
    {FilterTypes::CISepiaTone, "CISepiaTone"},
    {FilterTypes::CIColorInvert, "CIColorInvert"},
    {FilterTypes::CIColorClamp, "CIColorClamp"},
    {FilterTypes::CILinearToSRGBToneCurve, "CILinearToSRGBToneCurve"},
    {FilterTypes::CIColorCube, "CIColorCube"},
    {FilterTypes::CIWhitePointAdjust, "CIWhitePointAdjust"},
}};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the struct's raw bytes.
void PrintTo(const FilterEntry& entry, std::ostream* out) { *out << caseName(entry.type); }

// A mean change below this many levels of 255 would pass unnoticed on screen.
constexpr double kVisibleChange = 2.0;

class FilterEntryTest : public ::testing::TestWithParam<FilterEntry> {};

TEST_P(FilterEntryTest, NamesTheBuiltInFilter) {
  EXPECT_EQ(FiltersHelper::filterName(GetParam().type), GetParam().name);
  // None has an empty name and no built-in effect behind it, so the lookup is checked for the
  // other entries only.
  if (!GetParam().name.empty()) {
    EXPECT_NE(findBuiltinEffect(GetParam().name), nullptr);
  }
}

TEST_P(FilterEntryTest, FiltersAPhotoKeepingSizeScaleAndOrientation) {
  // Scale 2.0 and Right differ from a plain 1.0 and Up, so a filter that dropped either would
  // show. The stored size must stay 64 × 48 although the picture is displayed turned.
  const auto photo =
      std::make_shared<const Image>(testing::makeFixturePhoto(64, 48), 2.0, Orientation::Right);
  const ImagePtr result = FiltersHelper::applyFilter(GetParam().type, photo);
  ASSERT_NE(result, nullptr);
  if (GetParam().type == FilterTypes::None) {
    EXPECT_EQ(result, photo) << "None hands back the very same image";
    return;
  }
  // applyFilter hands back its input when rendering fails, so a different pointer is the sign that
  // the filter really ran.
  EXPECT_NE(result, photo);
  EXPECT_EQ(result->storedWidth(), 64);
  EXPECT_EQ(result->storedHeight(), 48);
  EXPECT_EQ(result->scale(), 2.0);
  EXPECT_EQ(result->orientation(), Orientation::Right);
  EXPECT_GT(testing::meanColorDifference(result->storedPixels(), photo->storedPixels()),
            kVisibleChange);
}

TEST_P(FilterEntryTest, KeepsAlpha) {
  // The translucent fixture's alpha runs from 255 down to 64 across the 31 columns, so a filter
  // that forced pixels opaque would be caught.
  const auto photo = std::make_shared<const Image>(testing::makeFixturePhoto(31, 9, true));
  const ImagePtr result = FiltersHelper::applyFilter(GetParam().type, photo);
  cv::Mat alphaIn;
  cv::Mat alphaOut;
  cv::extractChannel(photo->storedPixels(), alphaIn, 3);
  cv::extractChannel(result->storedPixels(), alphaOut, 3);
  // NORM_INF is the largest single difference, so 0 means every alpha value is unchanged.
  EXPECT_EQ(cv::norm(alphaIn, alphaOut, cv::NORM_INF), 0);
}

INSTANTIATE_TEST_SUITE_P(FilterTab, FilterEntryTest, ::testing::ValuesIn(kEntries),
                         [](const auto& instance) {
                           // GoogleTest rejects an empty parameter name, so the None entry needs
                           // one spelled out.
                           return instance.param.name.empty() ? std::string("None")
                                                          : std::string(instance.param.name);
                         });

// Goes the opposite way to NamesTheBuiltInFilter: from each built-in effect back to an enum case.
// An effect added without a matching FilterTypes case fails here.
TEST(FiltersHelperTest, EveryBuiltInEffectIsOnTheFilterTab) {
  for (const BuiltinEffect& effect : builtinEffects()) {
    bool listed = false;
    for (const FilterTypes type : allCases<FilterTypes>()) {
      listed = listed || FiltersHelper::filterName(type) == effect.name;
    }
    EXPECT_TRUE(listed) << effect.name;
  }
}

TEST(FiltersHelperTest, AnUnknownFilterNameGivesNoFilter) {
  EXPECT_FALSE(Filter::named("CIUnsharpMask"));
  EXPECT_FALSE(Filter::named("cisepiatone"));
  EXPECT_FALSE(Filter::named(""));
}

TEST(FiltersHelperTest, AFilterTakesOnlyItsInputImage) {
  std::optional<Filter> filter = Filter::named("CISepiaTone");
  ASSERT_TRUE(filter);
  EXPECT_FALSE(filter->outputImage()) << "no output before an input image is set";
  const EffectImage input = EffectImage::fromBitmap(testing::makeFixturePhoto(4, 4));
  // An unknown key is refused and leaves the filter without an input, so there is still no output
  // afterwards.
  EXPECT_FALSE(filter->setValue(input, "inputIntensity"));
  EXPECT_FALSE(filter->outputImage());
  EXPECT_TRUE(filter->setValue(input, kInputImageKey));
  EXPECT_TRUE(filter->outputImage());
}

TEST(FiltersHelperTest, FiltersAnImageHeldInAPixelBuffer) {
  auto buffer = PixelBuffer::create(9, 5, PixelFormat::ARGB32);
  {
    PixelBufferLock lock(*buffer);
    lock.pixels().setTo(cv::Scalar(255, 200, 120, 40));  // A R G B
  }
  const auto image = std::make_shared<const Image>(buffer);
  const ImagePtr result = FiltersHelper::applyFilter(FilterTypes::CIColorInvert, image);
  ASSERT_NE(result, image);
  // The buffer stores alpha first, but storedPixels gives blue, green, red, alpha. Red 200 must
  // therefore arrive inverted at index 2 as 55, green 120 at index 1 as 135 and blue 40 at index 0
  // as 215.
  const auto pixel = result->storedPixels().at<cv::Vec4b>(2, 4);
  EXPECT_NEAR(pixel[2], 255 - 200, 1);
  EXPECT_NEAR(pixel[1], 255 - 120, 1);
  EXPECT_NEAR(pixel[0], 255 - 40, 1);
  EXPECT_EQ(pixel[3], 255);
}

TEST(FiltersHelperTest, RunsOnSeveralThreadsAtOnce) {
  const auto photo = std::make_shared<const Image>(testing::makeFixturePhoto(200, 150));
  std::vector<cv::Mat> alone;
  for (const FilterTypes type : allCases<FilterTypes>()) {
    alone.push_back(FiltersHelper::applyFilter(type, photo)->storedPixels());
  }
  // Sized before any thread starts, so each thread assigns its own element and the vector never
  // reallocates under them.
  std::vector<cv::Mat> together(alone.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < alone.size(); ++i) {
    // The index is captured by value because the loop changes it while threads run; what is
    // captured by reference outlives them thanks to the joins below.
    threads.emplace_back([&, i] {
      together[i] =
          FiltersHelper::applyFilter(allCases<FilterTypes>()[i], photo)->storedPixels();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(testing::maxChannelDifference(alone[i], together[i]), 0) << i;
  }
}

TEST(FiltersHelperTest, TheRenderFormsSayWhyTheApplyFormsFallBack) {
  // No pixels at all: there is nothing to render.
  const auto empty = std::make_shared<const Image>(
      std::make_shared<const Bitmap>(cv::Mat(0, 0, CV_8UC4), true));
  for (const FilterTypes type : allCases<FilterTypes>()) {
    if (type == FilterTypes::None) continue;
    SCOPED_TRACE(caseName(type));
    const auto rendered = FiltersHelper::renderFilter(type, empty);
    ASSERT_FALSE(rendered);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // error begins with the filter's name.
    EXPECT_EQ(rendered.error().rfind("filter " + std::string(caseName(type)) + ": ", 0), 0u)
        << rendered.error();
    EXPECT_EQ(FiltersHelper::applyFilter(type, empty), empty) << "the editor keeps the photo";
  }
  EXPECT_FALSE(FiltersHelper::renderFilter(FilterTypes::CISepiaTone, nullptr));

  const auto noir = FiltersHelper::renderNoir(*empty);
  ASSERT_FALSE(noir);
  EXPECT_EQ(noir.error().rfind("the monochrome finish: ", 0), 0u) << noir.error();
  // applyNoir takes a reference and has no shared pointer to hand back, so its failure is null,
  // which callers must check for, unlike with applyFilter.
  EXPECT_EQ(FiltersHelper::applyNoir(*empty), nullptr);
}

}  // namespace
}  // namespace drawlume
