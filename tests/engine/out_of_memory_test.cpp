// The engine's conversions, redraws and looks when memory runs out: a failed render, never an
// exception that ends the program.

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/buffer_conversions.h"
#include "engine/stylization_runner.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/fixture_images.h"
#include "tests/engine/recording_delegate.h"
#include "tests/support/memory_limit.h"

namespace drawlume {
namespace {

using testing::failureOf;

// Room for the models and the small pictures, not for a 6000 × 6000 picture (144 MB).
constexpr std::size_t kHeadroom = std::size_t{64} << 20;
constexpr int kSmallSide = 300;
constexpr int kLargeSide = 6000;

struct EngineRender {
  const char* what;
  // Renders a picture of side × side pixels from a small one; the reason it failed, or none.
  std::function<std::optional<std::string>(int side, const ml::BundleLocator&)> render;
  const char* reason;  // what the failure on a large picture says
};

std::optional<std::string> noPicture(bool delivered) {
  return delivered ? std::nullopt : std::optional<std::string>("no picture");
}

const ImagePtr& workingCopy() {
  static const ImagePtr working =
      redrawImage(*testing::cornerMarkedImage(64, 48), {512, 512}, 1.0);
  return working;
}

const EngineRender kRenders[] = {
    {"redraw",
     [](int side, const ml::BundleLocator&) {
       return failureOf(renderRedrawnImage(*workingCopy(), Size{double(side), double(side)}, 1));
     },
     "not enough memory"},
    {"redraw, editor's form",
     [](int side, const ml::BundleLocator&) {
       const Size size{double(side), double(side)};
       return noPicture(redrawImage(*workingCopy(), size, 1) != nullptr);
     },
     "no picture"},
    {"model input buffer",
     [](int side, const ml::BundleLocator&) {
       return noPicture(makePixelBuffer(*workingCopy(), side, side, PixelFormat::ARGB32,
                                        ColorSpace::DeviceRGB, BitmapLayout::NoneSkipFirst) !=
                        nullptr);
     },
     "no picture"},
    {"sketch look",
     [](int side, const ml::BundleLocator& locator) {
       return failureOf(
           renderSketchStyle(*workingCopy(), SketchStyle::Sketch_2, side, side, locator));
     },
     "not enough memory"},
    {"colour look",
     [](int side, const ml::BundleLocator& locator) {
       return failureOf(
           renderColorStyle(NewColorStyle::Golden_Sketch_1, *workingCopy(), side, side, locator));
     },
     "not enough memory"},
    {"sketch look, editor's form",
     [](int side, const ml::BundleLocator& locator) -> std::optional<std::string> {
       int calls = 0;
       ImagePtr result;
       applySketchStyle(
           *workingCopy(), SketchStyle::Sketch_2,
           [&](ImagePtr image) {
             ++calls;
             result = std::move(image);
           },
           side, side, locator);
       if (calls != 1) return "delivered " + std::to_string(calls) + " times";
       return noPicture(result != nullptr);
     },
     "no picture"},
    {"colour look, editor's form",
     [](int side, const ml::BundleLocator& locator) -> std::optional<std::string> {
       testing::RecordingColorDelegate editor;
       applyColorStyle(NewColorStyle::Golden_Sketch_1, *workingCopy(), editor, side, side,
                       locator);
       if (editor.calls != 1) return "delivered " + std::to_string(editor.calls) + " times";
       return noPicture(editor.result != nullptr);
     },
     "no picture"},
};

TEST(EngineDeathTest, RunningOutOfMemoryFailsTheRenderInsteadOfTheProgram) {
  DRAWLUME_MEMORY_LIMIT_TEST();
  testing::TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Sketch_2");
  testing::writeInvertingStyle(folder.path(), "Golden_Sketch_1");
  testing::writeEnlargingEnhance(folder.path());
  const ml::BundleLocator locator({folder.path()});
  for (const EngineRender& r : kRenders) {
    SCOPED_TRACE(r.what);
    const auto renderAt = [&](int side) {
      workingCopy();  // made before the limit, like the editor's working copy
      testing::renderUnderMemoryLimit(kHeadroom, [&] { return r.render(side, locator); });
    };
    // Within the limit a small picture still renders, so the large one fails for its size alone.
    EXPECT_EXIT(renderAt(kSmallSide), ::testing::ExitedWithCode(testing::kRenderedUnderLimit), "");
    EXPECT_EXIT(renderAt(kLargeSide), ::testing::ExitedWithCode(testing::kRenderFailedUnderLimit),
                r.reason);
  }
}

}  // namespace
}  // namespace drawlume
