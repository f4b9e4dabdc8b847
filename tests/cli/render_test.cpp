// renderLook hands back a picture only when every part of the look was made.

#include "cli/render.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/fixture_bundles.h"
#include "tests/engine/fixture_images.h"
#include "tests/support/memory_limit.h"

namespace drawlume::cli {
namespace {

using drawlume::testing::TemporaryFolder;

// Sketch 0 has no monochrome finish, sketch 11 has one; colour 1 runs the same model as sketch 11.
constexpr const char* kSketchLook = "sketch/0";
constexpr const char* kFinishedSketchLook = "sketch/11";
constexpr const char* kColorLook = "color/1";

Look lookNamed(const char* text) {
  const std::optional<Look> look = parseLook(text);
  EXPECT_TRUE(look) << text;
  return look.value_or(Look{LookKind::Noir, 0, ""});
}

// Every model a look here needs, made by `writeStyle` and `writeEnhance` into `folder`.
void writeModels(const std::filesystem::path& folder,
                 void (*writeStyle)(const std::filesystem::path&, const std::string&),
                 void (*writeEnhance)(const std::filesystem::path&)) {
  for (const char* name : {"Sketch_2", "ColorFul_Rounded_Art"}) writeStyle(folder, name);
  writeEnhance(folder);
}

void goodStyle(const std::filesystem::path& folder, const std::string& name) {
  drawlume::testing::writeInvertingStyle(folder, name);
}
void goodEnhance(const std::filesystem::path& folder) {
  drawlume::testing::writeEnlargingEnhance(folder);
}
void corruptStyle(const std::filesystem::path& folder, const std::string& name) {
  drawlume::testing::writeCorruptBundle(folder, name);
}
void wrongSizeStyle(const std::filesystem::path& folder, const std::string& name) {
  drawlume::testing::writeWrongSizeBundle(folder, name, "image", "stylizedImage");
}
void oneChannelStyle(const std::filesystem::path& folder, const std::string& name) {
  drawlume::testing::writeOneChannelBundle(folder, name, "image", "stylizedImage", 512);
}
void missingEnhance(const std::filesystem::path&) {}
void wrongSizeEnhance(const std::filesystem::path& folder) {
  drawlume::testing::writeWrongSizeBundle(folder, "enhance", "input", "activation_out");
}
void oneChannelEnhance(const std::filesystem::path& folder) {
  drawlume::testing::writeOneChannelBundle(folder, "enhance", "input", "activation_out", 256);
}

const cv::Vec4b kPhotoColor{20, 50, 200, 255};

TEST(RenderLook, AStyleLookWithEveryModelWorkingIsWhole) {
  TemporaryFolder folder;
  writeModels(folder.path(), goodStyle, goodEnhance);
  const ml::BundleLocator locator({folder.path()});
  const ImagePtr photo = drawlume::testing::uniformImage(300, 200, kPhotoColor);
  for (const char* text : {kSketchLook, kFinishedSketchLook, kColorLook}) {
    SCOPED_TRACE(text);
    const auto result = renderLook(lookNamed(text), photo, locator);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ((*result)->size(), (Size{300, 200}));
    const cv::Vec4b centre = (*result)->storedPixels().at<cv::Vec4b>(100, 150);
    // The fixture style inverts the colours; the finish makes them grey.
    if (std::string(text) == kFinishedSketchLook) {
      EXPECT_TRUE(centre[0] == centre[1] && centre[1] == centre[2]) << centre;
    } else {
      EXPECT_EQ(centre, (cv::Vec4b{235, 205, 55, 255}));
    }
  }
}

TEST(RenderLook, AModelThatCannotBeLoadedOrRunFailsTheLook) {
  struct Case {
    const char* what;
    void (*writeStyle)(const std::filesystem::path&, const std::string&);
    void (*writeEnhance)(const std::filesystem::path&);
    const char* mentioning;
  };
  const Case cases[] = {
      {"style model corrupt", corruptStyle, goodEnhance, "ColorFul_Rounded_Art"},
      {"style model takes another size", wrongSizeStyle, goodEnhance, "ColorFul_Rounded_Art"},
      {"style model gives no image", oneChannelStyle, goodEnhance, "ColorFul_Rounded_Art"},
      {"enhancement model missing", goodStyle, missingEnhance, "enhance"},
      {"enhancement model takes another size", goodStyle, wrongSizeEnhance, "enhance"},
      {"enhancement model gives no image", goodStyle, oneChannelEnhance, "enhance"},
  };
  const ImagePtr photo = drawlume::testing::uniformImage(64, 48, kPhotoColor);
  for (const Case& c : cases) {
    TemporaryFolder folder;
    writeModels(folder.path(), c.writeStyle, c.writeEnhance);
    const ml::BundleLocator locator({folder.path()});
    for (const char* text : {kFinishedSketchLook, kColorLook}) {
      SCOPED_TRACE(std::string(c.what) + ", " + text);
      const auto result = renderLook(lookNamed(text), photo, locator);
      ASSERT_FALSE(result) << "a picture without the model's work";
      EXPECT_NE(result.error().find(c.mentioning), std::string::npos) << result.error();
    }
  }
}

TEST(RenderLook, APictureTheFiltersCannotRenderFailsTheLook) {
  // No pixels at all: there is nothing a filter, a version or the finish can render.
  const auto empty = std::make_shared<const Image>(
      std::make_shared<const Bitmap>(cv::Mat(0, 0, CV_8UC4), true));
  for (const char* text :
       {"filter/1", "filter/11", "filter/16", "version/1", "version/5", "noir"}) {
    SCOPED_TRACE(text);
    const auto result = renderLook(lookNamed(text), empty, ml::BundleLocator({}));
    ASSERT_FALSE(result) << "a picture without the filter";
    EXPECT_FALSE(result.error().empty());
  }
}

// A 6000 × 4000 photo is 96 MB; every look needs at least one more picture of that size.
constexpr std::size_t kHeadroom = std::size_t{64} << 20;

TEST(RenderLookDeathTest, RunningOutOfMemoryFailsTheLookInsteadOfTheProgram) {
  DRAWLUME_MEMORY_LIMIT_TEST();
  TemporaryFolder folder;
  writeModels(folder.path(), goodStyle, goodEnhance);
  const ml::BundleLocator locator({folder.path()});
  for (const char* text : {"filter/11", "version/2", "noir", kSketchLook, kFinishedSketchLook,
                           kColorLook}) {
    SCOPED_TRACE(text);
    const Look look = lookNamed(text);
    const auto renderOn = [&](int width, int height) {
      // Shown on its side, so that the versions and the finish turn a copy of the whole photo.
      const ImagePtr photo = drawlume::testing::cornerMarkedImage(width, height, 1.0,
                                                                  Orientation::Right);
      drawlume::testing::renderUnderMemoryLimit(kHeadroom, [&] {
        return drawlume::testing::failureOf(renderLook(look, photo, locator));
      });
    };
    // Within the limit a small photo still renders, so the large one fails for its size alone.
    EXPECT_EXIT(renderOn(300, 200),
                ::testing::ExitedWithCode(drawlume::testing::kRenderedUnderLimit), "");
    EXPECT_EXIT(renderOn(6000, 4000),
                ::testing::ExitedWithCode(drawlume::testing::kRenderFailedUnderLimit),
                "not enough memory");
  }
}

TEST(RenderLookDeathTest, AFinishThatRunsOutOfMemoryFailsTheSketch) {
  DRAWLUME_MEMORY_LIMIT_TEST();
  TemporaryFolder folder;
  writeModels(folder.path(), goodStyle, goodEnhance);
  const ml::BundleLocator locator({folder.path()});
  // 600 × 600 pixels at a tenth of a pixel a point: the sketch is redrawn at 6000 × 6000 pixels,
  // 144 MB. Room for one such picture but not for two lets the redraw through and stops the
  // finish, which renders a second.
  const std::size_t roomForOneAndAHalf = std::size_t{216} << 20;
  const auto renderSketch = [&](const char* text) {
    const ImagePtr photo = drawlume::testing::cornerMarkedImage(600, 600, 0.1);
    drawlume::testing::renderUnderMemoryLimit(roomForOneAndAHalf, [&] {
      return drawlume::testing::failureOf(renderLook(lookNamed(text), photo, locator));
    });
  };
  EXPECT_EXIT(renderSketch(kSketchLook),
              ::testing::ExitedWithCode(drawlume::testing::kRenderedUnderLimit), "");
  EXPECT_EXIT(renderSketch(kFinishedSketchLook),
              ::testing::ExitedWithCode(drawlume::testing::kRenderFailedUnderLimit),
              "monochrome finish: not enough memory");
}

}  // namespace
}  // namespace drawlume::cli
