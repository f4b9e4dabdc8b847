// Looks drawn at every detail level from the full-size photo: the size and orientation of the
// result, the Standard level's equality with the working-copy road, and the fallbacks when a
// larger model is missing.
#include <gtest/gtest.h>

#include "engine/buffer_conversions.h"
#include "engine/stylization_runner.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/fixture_images.h"
#include "tests/engine/recording_delegate.h"

namespace drawlume {
namespace {

using testing::TemporaryFolder;

// The inverting fixture style for every working size, and the enlarging enhancement.
ml::BundleLocator writeEverySize(const std::filesystem::path& folder, const std::string& name) {
  // A larger working size is a separate bundle, found by a suffix on the style's name. The folder
  // must outlive every use of the returned locator, which looks in it alone.
  testing::writeInvertingStyle(folder, name);
  testing::writeInvertingStyle(folder, name + "-2048", 2048);
  testing::writeInvertingStyle(folder, name + "-4096", 4096);
  testing::writeEnlargingEnhance(folder);
  return ml::BundleLocator({folder});
}

// Alpha is set to 255 and not inverted, so the expected result is opaque: {20, 50, 200, 255} gives
// {235, 205, 55, 255}.
cv::Vec4b inverted(cv::Vec4b bgra) {
  return {static_cast<uchar>(255 - bgra[0]), static_cast<uchar>(255 - bgra[1]),
          static_cast<uchar>(255 - bgra[2]), 255};
}

// Takes fractions from 0 to 1, so one point can be looked up in pictures of different sizes.
// Scaling by the side minus one keeps 1.0 on the last pixel; 0.5 in a width of 300 gives 149.5,
// cut to column 149.
cv::Vec4b pixelAt(const Image& image, double fx, double fy) {
  const cv::Mat pixels = image.storedPixels();
  return pixels.at<cv::Vec4b>(static_cast<int>(fy * (pixels.rows - 1)),
                              static_cast<int>(fx * (pixels.cols - 1)));
}

// The sides are given before the orientation is applied, so the first case, 301 × 127 turned
// Right, is shown as 127 × 301.
struct SizeCase {
  int width;  // stored pixels
  int height;
  Orientation orientation;
};

// Odd sizes, a quarter turn, and a long strip whose long side takes Full past High's size.
const SizeCase kSizeCases[] = {
    {301, 127, Orientation::Right},
    {13, 1, Orientation::Up},
    {2600, 40, Orientation::Left},
};

TEST(DetailLevels, EveryLevelGivesThePhotosUprightSizeTheRightWayUp) {
  TemporaryFolder folder;
  const ml::BundleLocator locator = writeEverySize(folder.path(), "Sketch_2");
  for (const SizeCase& c : kSizeCases) {
    // At scale 1.0 the size in points equals the shown size in pixels, which lets the stored sides
    // of the result be compared with photo->size() below.
    const ImagePtr photo = testing::cornerMarkedImage(c.width, c.height, 1.0, c.orientation);
    // The photo as it is shown, whose corners the result must keep.
    const ImagePtr upright = redrawImage(*photo, photo->size(), 1.0);
    for (const DetailLevel level : kDetailLevels) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                   std::string(detailName(level)));
      const auto result = renderSketchStyle(*photo, SketchStyle::Sketch_2, level, locator);
      ASSERT_TRUE(result) << result.error();
      const Image& drawn = **result;
      EXPECT_EQ(drawn.size(), photo->size());
      EXPECT_EQ(drawn.scale(), 1.0);
      EXPECT_EQ(drawn.orientation(), Orientation::Up);
      EXPECT_EQ(drawn.storedWidth(), static_cast<int>(photo->size().width));
      EXPECT_EQ(drawn.storedHeight(), static_cast<int>(photo->size().height));
      // A single row has no top and bottom to tell apart: both 0.1 and 0.9 give row 0. That case
      // checks the size and orientation only.
      if (c.height > 1) {
        // Points a tenth of the way in keep clear of the outermost pixels and of the middle, where
        // resampling can mix neighbouring colours, so exact equality can be asked for.
        for (const auto& [fx, fy] : {std::pair{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}}) {
          EXPECT_EQ(pixelAt(drawn, fx, fy), inverted(pixelAt(*upright, fx, fy)))
              << "at " << fx << ", " << fy;
        }
      }
    }
  }
}

TEST(DetailLevels, StandardIsTheWorkingCopyRoadExactly) {
  TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Golden_Sketch_1");
  testing::writeEnlargingEnhance(folder.path());
  const ml::BundleLocator locator({folder.path()});
  // Not square, scale 2.0 and upside down, so a level that dropped the aspect, the scale or the
  // orientation would differ from the road. Its size is 320 × 180 points.
  const ImagePtr photo = testing::cornerMarkedImage(640, 360, 2.0, Orientation::Down);
  // The working copy is stretched to a square without keeping the aspect. At the photo's scale of
  // 2.0, 512 points make 1024 stored pixels a side.
  const ImagePtr working = redrawImage(*photo, {512, 512}, photo->scale());
  const Size full = photo->size();

  // This overload takes the ready working copy and the size to give back; the one below takes the
  // photo and a level and has to reach the same pixels itself.
  const auto road = renderColorStyle(NewColorStyle::Golden_Sketch_1, *working, full.width,
                                     full.height, locator);
  const auto level = renderColorStyle(NewColorStyle::Golden_Sketch_1, *photo,
                                      DetailLevel::Standard, locator);
  ASSERT_TRUE(road && level);
  ASSERT_EQ((*level)->size(), (*road)->size());
  // The largest difference in any channel must be zero; no tolerance is given, because both calls
  // should run the same steps on the same input.
  EXPECT_EQ(cv::norm((*level)->storedPixels(), (*road)->storedPixels(), cv::NORM_INF), 0.0);
}

TEST(DetailLevels, AMissingLargerModelFailsTheLookOrFallsBackToThePhoto) {
  TemporaryFolder folder;
  // Only the standard bundles: High and Full have no model to draw with.
  testing::writeInvertingStyle(folder.path(), "ColorFul_Rounded_Art");
  testing::writeEnlargingEnhance(folder.path());
  const ml::BundleLocator locator({folder.path()});
  // Inverting would give {235, 205, 55}, far from this colour, so an untouched photo cannot be
  // mistaken for a drawn one.
  const cv::Vec4b colour{20, 50, 200, 255};
  const ImagePtr photo = testing::uniformImage(300, 200, colour);
  for (const DetailLevel level : {DetailLevel::High, DetailLevel::Full}) {
    SCOPED_TRACE(std::string(detailName(level)));
    const auto rendered = renderSketchStyle(*photo, SketchStyle::ColorFul_Rounded_Art, level,
                                            locator);
    ASSERT_FALSE(rendered);
    // Full asks for the 2048 model here too, as a photo only 300 wide does not call for a larger
    // one.
    EXPECT_NE(rendered.error().find("ColorFul_Rounded_Art-2048"), std::string::npos)
        << rendered.error();

    int calls = 0;
    ImagePtr sketch;
    // The same failure reaches each caller differently: the render call returns an error, this one
    // hands over the photo, and the colour path below reports an empty result. The counters are
    // read straight after the call, so the callback must have run before it returns.
    applySketchStyle(*photo, SketchStyle::ColorFul_Rounded_Art, level,
                     [&](ImagePtr image) {
                       ++calls;
                       sketch = std::move(image);
                     },
                     locator);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(sketch) << "the sketch path shows the photo in the look's place";
    EXPECT_EQ(sketch->size(), photo->size());
    EXPECT_EQ(pixelAt(*sketch, 0.5, 0.5), colour);

    testing::RecordingColorDelegate editor;
    applyColorStyle(NewColorStyle::ColorFul_Rounded_Art, *photo, level, editor, locator);
    // The delegate must hear of the failure exactly once; without that call the editor would have
    // no sign that the work had ended.
    EXPECT_EQ(editor.calls, 1);
    EXPECT_FALSE(editor.result);
  }
}

}  // namespace
}  // namespace drawlume
