/*
 * Runs whole looks, a style model followed by the enhancement model, with either of them broken at
 * a chosen stage. One table of cases drives both families of entry points: the apply forms, which
 * hand a picture to a callback or delegate, and the render forms, which return a picture or a
 * reason. A plain photo and a style that inverts colours make the outcome readable from one pixel:
 * inverted means the style ran, unchanged means it did not. The remaining tests check the final
 * size and orientation, and that one run leaves nothing behind for the next.
 */
#include "engine/stylization_runner.h"

#include <gtest/gtest.h>

#include "engine/buffer_conversions.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/fixture_images.h"
#include "tests/engine/recording_delegate.h"

namespace drawlume {
namespace {

using testing::TemporaryFolder;

// Where a model goes wrong: Missing and Corrupt fail at loading, FailsPrediction loads but refuses
// the runner's input, and GivesNoImage runs to the end with an output that is no picture.
enum class Bundle { Good, Missing, Corrupt, FailsPrediction, GivesNoImage };

void writeBundle(const std::filesystem::path& folder, Bundle kind, const std::string& name) {
  // The two kinds of model differ in feature names and in input side, so the broken bundles must
  // be given the right set. With wrong names they would already fail at loading, and the later
  // stages would go untested.
  const bool enhancement = name == "enhance";
  switch (kind) {
    case Bundle::Good:
      enhancement ? testing::writeEnlargingEnhance(folder)
                  : testing::writeInvertingStyle(folder, name);
      break;
    case Bundle::Missing:
      break;
    case Bundle::Corrupt:
      testing::writeCorruptBundle(folder, name);
      break;
    case Bundle::FailsPrediction:
      testing::writeWrongSizeBundle(folder, name, enhancement ? "input" : "image",
                                    enhancement ? "activation_out" : "stylizedImage");
      break;
    case Bundle::GivesNoImage:
      testing::writeOneChannelBundle(folder, name, enhancement ? "input" : "image",
                                     enhancement ? "activation_out" : "stylizedImage",
                                     enhancement ? 256 : 512);
      break;
  }
}

// The photo's colour, and what the inverting fixture style turns it into (R, G, B).
const cv::Vec4b kPhotoBGRA{20, 50, 200, 255};
// The same colour as above in R, G, B order; the next line is 255 minus each of these values.
const cv::Vec3b kPhotoRGB{200, 50, 20};
const cv::Vec3b kInvertedRGB{55, 205, 235};

// Reads the middle pixel, away from any effect of resampling at the edges, and turns the stored B,
// G, R order round.
cv::Vec3b centreRGB(const Image& image) {
  const cv::Mat pixels = image.storedPixels();
  const cv::Vec4b p = pixels.at<cv::Vec4b>(pixels.rows / 2, pixels.cols / 2);
  return {p[2], p[1], p[0]};
}

// The two flags describe the colour path alone. It delivers a picture whenever the style model
// works, and prints only when the style works but the enhancement model cannot be loaded; a failed
// enhancement prediction stays silent.
struct RunnerCase {
  const char* what;
  Bundle style;
  Bundle enhancement;
  bool colorDelivers;
  bool colorPrintsError;
};

const RunnerCase kRunnerCases[] = {
    {"both models work", Bundle::Good, Bundle::Good, true, false},
    {"style model missing", Bundle::Missing, Bundle::Good, false, false},
    {"style model corrupt", Bundle::Corrupt, Bundle::Good, false, false},
    {"style model fails at prediction", Bundle::FailsPrediction, Bundle::Good, false, false},
    {"style model gives no image", Bundle::GivesNoImage, Bundle::Good, false, false},
    {"enhance missing", Bundle::Good, Bundle::Missing, true, true},
    {"enhance corrupt", Bundle::Good, Bundle::Corrupt, true, true},
    {"enhance fails at prediction", Bundle::Good, Bundle::FailsPrediction, true, false},
    {"enhance gives no image", Bundle::Good, Bundle::GivesNoImage, true, false},
    {"both missing", Bundle::Missing, Bundle::Missing, false, false},
};

// The case's two bundles in `folder`. Position 11 of the sketch tab and position 1 of the colour
// tab run the same model, so one style bundle serves both.
ml::BundleLocator writeCaseBundles(const std::filesystem::path& folder, const RunnerCase& c) {
  // The file name must be exactly this, as both enum cases used below look the bundle up by it.
  writeBundle(folder, c.style, "ColorFul_Rounded_Art");
  writeBundle(folder, c.enhancement, "enhance");
  return ml::BundleLocator({folder});
}

TEST(StylizationRunner, EveryFailureStillDeliversExactlyOnce) {
  const double fullWidth = 300;
  const double fullHeight = 200;
  const ImagePtr working = redrawImage(*testing::uniformImage(300, 200, kPhotoBGRA), {512, 512}, 1);

  for (const RunnerCase& c : kRunnerCases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder folder;
    const ml::BundleLocator locator = writeCaseBundles(folder.path(), c);
    // The sketch path's colour depends on the style alone: a failed enhancement still leaves the
    // inverted picture, while a failed style gives back the photo's own colours.
    const bool styled = c.style == Bundle::Good;

    int sketchCalls = 0;
    ImagePtr sketch;
    ::testing::internal::CaptureStdout();
    applySketchStyle(
        *working, SketchStyle::ColorFul_Rounded_Art,
        [&](ImagePtr image) {
          ++sketchCalls;
          sketch = std::move(image);
        },
        fullWidth, fullHeight, locator);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "the sketch path prints nothing";
    // Counting in the callback catches a second delivery as well as a missing one, which looking
    // at the last picture alone would not.
    EXPECT_EQ(sketchCalls, 1);
    ASSERT_TRUE(sketch) << "the sketch path always delivers an image";
    // The working copy is 512 × 512, so this holds only if the full size is restored on the
    // failing paths too.
    EXPECT_EQ(sketch->storedWidth(), 300);
    EXPECT_EQ(sketch->storedHeight(), 200);
    EXPECT_EQ(centreRGB(*sketch), styled ? kInvertedRGB : kPhotoRGB);

    testing::RecordingColorDelegate editor;
    ::testing::internal::CaptureStdout();
    applyColorStyle(NewColorStyle::ColorFul_Rounded_Art, *working, editor, fullWidth, fullHeight,
                    locator);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // The delegate is called once even when there is nothing to show; it then receives a null
    // picture.
    EXPECT_EQ(editor.calls, 1);
    EXPECT_EQ(editor.result != nullptr, c.colorDelivers);
    if (editor.result) {
      EXPECT_EQ(editor.result->size(), (Size{fullWidth, fullHeight}));
      EXPECT_EQ(editor.result->scale(), 1.0);
      EXPECT_EQ(centreRGB(*editor.result), kInvertedRGB);
    }
    if (c.colorPrintsError) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix. Together with the count of line ends it demands a single error line.
      EXPECT_EQ(printed.rfind("error - ", 0), 0u) << printed;
      EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    } else {
      EXPECT_EQ(printed, "");
    }
  }
}

TEST(StylizationRunner, TheFailingFormsGiveAPictureOnlyWithEveryModelsWork) {
  const ImagePtr working = redrawImage(*testing::uniformImage(300, 200, kPhotoBGRA), {512, 512}, 1);
  for (const RunnerCase& c : kRunnerCases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder folder;
    const ml::BundleLocator locator = writeCaseBundles(folder.path(), c);
    // Unlike the apply forms, these give no picture made without the enhancement, so one broken
    // model is enough for an error.
    const bool whole = c.style == Bundle::Good && c.enhancement == Bundle::Good;
    // The model to blame: the style model when it fails, since it runs first.
    const std::string blamed = c.style != Bundle::Good ? "ColorFul_Rounded_Art" : "enhance";

    ::testing::internal::CaptureStdout();
    const auto sketch = renderSketchStyle(*working, SketchStyle::ColorFul_Rounded_Art, 300, 200,
                                          locator);
    const auto color = renderColorStyle(NewColorStyle::ColorFul_Rounded_Art, *working, 300, 200,
                                        locator);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "reasons are returned, not printed";
    for (const auto* result : {&sketch, &color}) {
      // This has to stop the test on a mismatch, because the branches below read the value or the
      // error without asking again.
      ASSERT_EQ(result->has_value(), whole) << (*result ? "" : result->error());
      if (whole) {
        EXPECT_EQ((**result)->size(), (Size{300, 200}));
        EXPECT_EQ(centreRGB(***result), kInvertedRGB);
      } else {
        EXPECT_EQ(result->error().rfind("model " + blamed + ": ", 0), 0u) << result->error();
      }
    }
  }
}

TEST(StylizationRunner, FinalImageHasThePhotosPointSizeAtScaleOne) {
  TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Sketch_2");
  testing::writeEnlargingEnhance(folder.path());
  const ml::BundleLocator locator({folder.path()});
  const ImagePtr photo = testing::cornerMarkedImage(3024, 4032);
  // The square working copy squeezes the 3 × 4 photo, so the right proportions at the end come
  // from the full size passed separately.
  const ImagePtr working = redrawImage(*photo, {512, 512}, photo->scale());

  ImagePtr result;
  applySketchStyle(*working, SketchStyle::Sketch_2, [&](ImagePtr image) { result = image; },
                   photo->size().width, photo->size().height, locator);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->size(), (Size{3024, 4032}));
  EXPECT_EQ(result->scale(), 1.0);
  EXPECT_EQ(result->storedWidth(), 3024);
  EXPECT_EQ(result->storedHeight(), 4032);
  EXPECT_EQ(result->orientation(), Orientation::Up);
  // Still the right way up after three resamplings and two models: the inverted top-left red.
  const cv::Vec4b topLeft = result->storedPixels().at<cv::Vec4b>(10, 10);
  // Red is 0, 0, 255 in B, G, R and inverts to 255, 255, 0, while alpha stays 255. The four
  // corners differ, so a flip or a turn would put another colour here.
  EXPECT_EQ(topLeft, (cv::Vec4b{255, 255, 0, 255}));
}

TEST(StylizationRunner, RunsShareNothing) {
  TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Golden_Sketch_1");
  testing::writeEnlargingEnhance(folder.path());
  const ml::BundleLocator locator({folder.path()});
  const ImagePtr first = redrawImage(*testing::uniformImage(64, 64, kPhotoBGRA), {512, 512}, 1);
  const ImagePtr second =
      redrawImage(*testing::uniformImage(64, 64, {255, 255, 255, 255}), {512, 512}, 1);
  testing::RecordingColorDelegate a;
  testing::RecordingColorDelegate b;
  applyColorStyle(NewColorStyle::Golden_Sketch_1, *first, a, 64, 64, locator);
  // Same look and same bundles with a different photo: a result kept from the first run would show
  // up as its colour instead of black, the inverse of white.
  applyColorStyle(NewColorStyle::Golden_Sketch_1, *second, b, 64, 64, locator);
  ASSERT_TRUE(a.result && b.result);
  EXPECT_EQ(centreRGB(*a.result), kInvertedRGB);
  EXPECT_EQ(centreRGB(*b.result), (cv::Vec3b{0, 0, 0}));
}

}  // namespace
}  // namespace drawlume
