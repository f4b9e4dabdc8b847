// Filters, versions and the monochrome finish on pictures with a side longer than 32768 pixels.
// They work pixel by pixel, so a picture made of one small tile repeated many times must come out
// as the tile's own result repeated, pixel for pixel.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/catalogue.h"
#include "filters/filters_helper.h"
#include "filters/version_filter.h"
#include "filters/version_levels.h"
#include "tests/filters/fixture_photo.h"
#include "tests/filters/pixel_probe.h"

namespace drawlume {
namespace {

struct LongPicture {
  const char* what;
  int tileWidth;
  int tileHeight;
  int across;  // tiles side by side in the stored pixels
  int down;    // tiles one under the other
  Orientation orientation;
};

const LongPicture kLongPictures[] = {
    {"40000 x 2", 100, 2, 400, 1, Orientation::Up},
    {"2 x 40000", 2, 100, 1, 400, Orientation::Up},
    {"70000 x 3", 100, 3, 700, 1, Orientation::Up},
    {"3 x 70000 stored, shown on its side", 3, 100, 1, 700, Orientation::Right},
};

// One look as the editor renders it; `upright` when the result has the displayed orientation
// turned into its pixels.
struct PerPixelLook {
  std::string name;
  std::function<ImagePtr(const ImagePtr&)> render;
  bool upright;
};

std::vector<PerPixelLook> perPixelLooks() {
  std::vector<PerPixelLook> looks;
  for (const FilterTypes type : allCases<FilterTypes>()) {
    if (type == FilterTypes::None) continue;
    looks.push_back({std::string(caseName(type)),
                     [type](const ImagePtr& image) {
                       return FiltersHelper::applyFilter(type, image);
                     },
                     false});
  }
  for (int level = kFirstVersionLevel; level < kFirstVersionLevel + int(kVersionLevels.size());
       ++level) {
    looks.push_back({"version " + std::to_string(level),
                     [level](const ImagePtr& image) { return applyVersionFilter(level, *image); },
                     true});
  }
  looks.push_back(
      {"noir", [](const ImagePtr& image) { return FiltersHelper::applyNoir(*image); }, true});
  return looks;
}

ImagePtr imageOf(const cv::Mat& pixels, Orientation orientation) {
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(pixels), 1.0, orientation);
}

TEST(LongPictureTest, EveryPerPixelLookMatchesItsResultOnOneTile) {
  const std::vector<PerPixelLook> looks = perPixelLooks();
  for (const LongPicture& c : kLongPictures) {
    SCOPED_TRACE(c.what);
    const cv::Mat tilePixels = testing::makeFixturePhoto(c.tileWidth, c.tileHeight)->pixels();
    cv::Mat longPixels;
    cv::repeat(tilePixels, c.down, c.across, longPixels);
    const ImagePtr tile = imageOf(tilePixels, c.orientation);
    const ImagePtr picture = imageOf(longPixels, c.orientation);
    for (const PerPixelLook& look : looks) {
      SCOPED_TRACE(look.name);
      const ImagePtr tileResult = look.render(tile);
      const ImagePtr result = look.render(picture);
      ASSERT_TRUE(tileResult);
      ASSERT_TRUE(result) << "no result for the long picture";
      // A turned result holds the turned tiles: across and down trade places.
      const bool turned = look.upright && swapsAxes(c.orientation);
      cv::Mat expected;
      cv::repeat(tileResult->storedPixels(), turned ? c.across : c.down,
                 turned ? c.down : c.across, expected);
      const cv::Mat got = result->storedPixels();
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_EQ(testing::maxChannelDifference(got, expected), 0);
    }
  }
}

}  // namespace
}  // namespace drawlume
