#include <gtest/gtest.h>

#include "engine/buffer_conversions.h"
#include "engine/catalogue.h"
#include "engine/model_wrappers.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/engine/fixture_images.h"

namespace drawlume {
namespace {

using testing::TemporaryFolder;

TEST(ModelInputs, AnswerOnlyToTheirOwnFeatureName) {
  auto buffer = PixelBuffer::create(4, 4, PixelFormat::ARGB32);
  const Sketch_People_ShadeInput style(buffer);
  EXPECT_EQ(style.featureNames(), (std::set<std::string>{"image"}));
  ASSERT_TRUE(style.featureValueForName("image"));
  EXPECT_EQ(style.featureValueForName("image")->imageBufferValue(), buffer);
  for (const char* other : {"Image", "IMAGE", "input", "stylizedImage", "", "image "}) {
    EXPECT_FALSE(style.featureValueForName(other)) << other;
  }
  const enhanceInput enhancement(buffer);
  EXPECT_EQ(enhancement.featureNames(), (std::set<std::string>{"input"}));
  EXPECT_TRUE(enhancement.featureValueForName("input"));
  EXPECT_FALSE(enhancement.featureValueForName("image"));
}

TEST(ModelWrappers, LookUpTheirBundleByTheExactName) {
  EXPECT_EQ(horse_single_small_design_curls::name, "horse_single_small_design_curls");
  EXPECT_EQ(Colorful_Leafs_Shade_50_2::name, caseName(*fromRawValue<NewColorStyle>(7)));
  EXPECT_EQ(ColorFul_Rounded_Art::name, caseName(*fromRawValue<NewColorStyle>(1)));

  TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Horse_single_small_design_curls");
  const ml::BundleLocator locator({folder.path()});
  EXPECT_FALSE(horse_single_small_design_curls::load({}, locator))
      << "a bundle differing only in letter case must not be found";
  testing::writeInvertingStyle(folder.path(), "horse_single_small_design_curls");
  EXPECT_TRUE(horse_single_small_design_curls::load({}, locator));
}

TEST(ModelWrappers, BrokenBundlesAreErrorsNotCrashes) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}},
      {"no network file",
       [](const std::filesystem::path& f) { testing::writeBundleWithoutNetwork(f, "Sketch_2"); }},
      {"corrupt network",
       [](const std::filesystem::path& f) { testing::writeCorruptBundle(f, "Sketch_2"); }},
      {"metadata promises another input",
       [](const std::filesystem::path& f) {
         testing::writeMismatchedBundle(f, "Sketch_2", "picture", "image");
       }},
      {"consistent but wrongly named input",
       [](const std::filesystem::path& f) {
         testing::writeMismatchedBundle(f, "Sketch_2", "picture", "picture");
       }},
      {"a node reads a tensor nothing defines (crashed the network importer)",
       [](const std::filesystem::path& f) {
         testing::copyFixtureBundle(f, "node-reads-undefined-tensor", "Sketch_2");
       }},
      {"a constant holds less data than its shape (the importer read past it)",
       [](const std::filesystem::path& f) {
         testing::copyFixtureBundle(f, "initialiser-smaller-than-its-dims", "Sketch_2");
       }},
      {"output under another name",
       [](const std::filesystem::path& f) {
         testing::writeWrongSizeBundle(f, "Sketch_2", "image", "result");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFolder folder;
    c.make(folder.path());
    const auto model = Sketch_2::load({}, ml::BundleLocator({folder.path()}));
    ASSERT_FALSE(model);
    EXPECT_FALSE(model.error().message.empty());
  }
}

TEST(ModelWrappers, PredictReadsTheNamedOutputImage) {
  TemporaryFolder folder;
  testing::writeInvertingStyle(folder.path(), "Sketch_2");
  const auto model = Sketch_2::load({}, ml::BundleLocator({folder.path()}));
  ASSERT_TRUE(model) << model.error().message;

  const auto photo = testing::uniformImage(512, 512, {20, 50, 200, 255});  // BGRA
  auto input = makePixelBuffer(*photo, 512, 512, PixelFormat::ARGB32, ColorSpace::DeviceRGB,
                               BitmapLayout::NoneSkipFirst);
  const auto output = model->prediction(Sketch_2Input(input));
  ASSERT_TRUE(output) << output.error().message;
  EXPECT_EQ(output->featureNames(), (std::set<std::string>{"stylizedImage"}));
  const auto result = output->stylizedImage();
  ASSERT_TRUE(result);
  PixelBufferLock lock(*result);
  EXPECT_EQ(testing::rgbAt(lock.pixels(), 100, 300), (cv::Vec3b{55, 205, 235}));
}

TEST(ModelWrappers, PredictionOnTheWrongInputSizeIsAnError) {
  TemporaryFolder folder;
  testing::writeWrongSizeBundle(folder.path(), "Sketch_2", "image", "stylizedImage");
  const auto model = Sketch_2::load({}, ml::BundleLocator({folder.path()}));
  ASSERT_TRUE(model) << model.error().message;
  const auto output =
      model->prediction(Sketch_2Input(PixelBuffer::create(512, 512, PixelFormat::ARGB32)));
  ASSERT_FALSE(output);
  EXPECT_NE(output.error().message.find("300"), std::string::npos) << output.error().message;
}

}  // namespace
}  // namespace drawlume
