// Every bundled look, run through OpenCV DNN on the fixture photos: it loads, matches its
// metadata, and produces a picture that is plausibly the look it claims to be.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <onnx/checker.h>
#include <onnx/shape_inference/implementation.h>
#include <opencv2/imgproc.hpp>

#include "models/designs/registry.h"
#include "tests/models/net_helpers.h"

namespace drawlume::models::testing {
namespace {

namespace fs = std::filesystem;

fs::path bundleFolder(const Design& design) {
  return fs::path(DRAWLUME_MODEL_DIR) / (std::string(design.name) + ".mlmodelc");
}

std::vector<Design> styleDesigns() {
  std::vector<Design> styles;
  for (const auto& d : allDesigns()) {
    if (d.kind == DesignKind::Style) styles.push_back(d);
  }
  return styles;
}

// The stylised fixture photos of one design, clamped to 0…255 as the app clamps them.
std::vector<cv::Mat> stylizedPhotos(const Design& design) {
  auto net = loadBundle(design);
  std::vector<cv::Mat> outputs;
  for (const auto& photo : fixturePhotos()) {
    outputs.push_back(cv::max(cv::min(stylize(net, design, photo.bgr), 255.0), 0.0));
  }
  return outputs;
}

// Value at the given fraction of the sorted values of a one-channel picture.
double percentile(const cv::Mat& gray, double fraction) {
  cv::Mat sorted = gray.reshape(1, 1).clone();
  cv::sort(sorted, sorted, cv::SORT_ASCENDING);
  return sorted.at<float>(0, static_cast<int>(fraction * (sorted.cols - 1)));
}

std::string testName(const ::testing::TestParamInfo<Design>& info) { return std::string(info.param.name); }

class EveryBundle : public ::testing::TestWithParam<Design> {};

TEST_P(EveryBundle, MetadataNamesTheNetworksOwnInputAndOutput) {
  const Design& design = GetParam();
  std::ifstream file(bundleFolder(design) / "metadata.json");
  const std::string json{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(json.empty());
  const std::regex feature(R"re("name": "([^"]+)",\s*"shape": \[1, 3, (\d+), (\d+)\])re");
  std::vector<std::smatch> found;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), feature); it != std::sregex_iterator(); ++it) {
    found.push_back(*it);
  }
  ASSERT_EQ(found.size(), 2u) << json;
  EXPECT_NE(json.find("\"name\": \"" + std::string(design.name) + "\""), std::string::npos);

  const auto in = inputFeature(design.kind);
  EXPECT_EQ(found[0][1].str(), in.name);
  EXPECT_EQ(std::stoll(found[0][2].str()), in.shape[2]);
  EXPECT_EQ(found[1][1].str(), outputName(design.kind));

  auto net = loadBundle(design);
  cv::Mat input(static_cast<int>(in.shape[2]), static_cast<int>(in.shape[3]), CV_32FC3, cv::Scalar::all(128));
  net.setInput(toBlob(input), in.name);
  const cv::Mat out = net.forward(std::string(outputName(design.kind)));
  EXPECT_EQ(out.size[1], 3);
  EXPECT_EQ(out.size[2], std::stoi(found[1][2].str()));
  EXPECT_EQ(out.size[3], std::stoi(found[1][3].str()));
}

// The network is valid ONNX, and ONNX's reference shape inference agrees with every shape the
// graph builder recorded (a disagreement is an error when the inferred shapes are merged in).
TEST_P(EveryBundle, IsValidOnnxWithShapesOnnxAgreesWith) {
  onnx::ModelProto model;
  std::ifstream file(bundleFolder(GetParam()) / "model.onnx", std::ios::binary);
  ASSERT_TRUE(model.ParseFromIstream(&file));
  EXPECT_NO_THROW(onnx::checker::check_model(model));
  const onnx::ShapeInferenceOptions strict(/*check_type_val=*/true, /*strict_mode_val=*/1);
  EXPECT_NO_THROW(onnx::shape_inference::InferShapes(model, onnx::OpSchemaRegistry::Instance(), strict));
  EXPECT_GT(model.graph().value_info_size(), 0);
}

TEST_P(EveryBundle, FitsTheSizeLimit) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(bundleFolder(GetParam()))) bytes += entry.file_size();
  EXPECT_LE(bytes, 4u * 1024 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Looks, EveryBundle, ::testing::ValuesIn(allDesigns().begin(), allDesigns().end()),
                         testName);

class EveryStyle : public ::testing::TestWithParam<Design> {};

TEST_P(EveryStyle, GivesAFiniteVariedPictureThatIsNotThePhoto) {
  const Design& design = GetParam();
  auto net = loadBundle(design);
  for (const auto& photo : fixturePhotos()) {
    const cv::Mat raw = stylize(net, design, photo.bgr);
    ASSERT_TRUE(cv::checkRange(raw)) << photo.name << ": NaN or infinity";
    cv::Scalar mean, sd;
    cv::meanStdDev(lightness(raw), mean, sd);
    EXPECT_GT(sd[0], 0.05) << photo.name << ": nearly flat";
    // A look changes a typical value by at least 10 of 255 levels; a mere exposure or contrast
    // nudge of a few percent stays below that.
    const cv::Mat clamped = cv::max(cv::min(raw, 255.0), 0.0);
    EXPECT_GT(meanAbsDifference(clamped, modelInput(design, photo.bgr)), 10.0) << photo.name;
  }
}

// Edges of the photo remain edges of the picture at the scale of shapes (64 × 64 after a light
// blur, which looks past stroke textures). Pattern looks cover flat areas with texture, so each
// photo only needs some agreement and the photos on average clear agreement.
TEST_P(EveryStyle, KeepsThePhotosStructure) {
  const Design& design = GetParam();
  const auto outputs = stylizedPhotos(design);
  double sum = 0;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    cv::Mat before, after;
    cv::GaussianBlur(lightness(modelInput(design, fixturePhotos()[i].bgr)), before, {0, 0}, 2.0);
    cv::GaussianBlur(lightness(outputs[i]), after, {0, 0}, 2.0);
    const double r = correlation(edgeStrength(before, 64), edgeStrength(after, 64));
    EXPECT_GT(r, 0.15) << fixturePhotos()[i].name;
    sum += r;
  }
  EXPECT_GT(sum / static_cast<double>(outputs.size()), 0.45);
}

INSTANTIATE_TEST_SUITE_P(Looks, EveryStyle, ::testing::ValuesIn(styleDesigns()), testName);

// The sketch tab, as the app lists it. The cartoon and the pop-art mosaic fill the picture with
// colour fields; every other sketch-tab look is a drawing on paper.
const std::set<std::string> kSketchTab{
    "Sketch_2", "Sketch_cartoon_MyStyleTransfer_lite_curve", "Sketch_MyStyleTransfer_proper_lines",
    "Sketch_MyStyleTransfer_lite_colors", "Color_Sketch_Lady_Face_Shade", "Cat_Gradient_Style_Sketch",
    "Sketch_Lite_shade", "Sketch_medium_shade_vertical", "Sketch_Curl_Animal_Hair",
    "horse_single_small_design_curls", "modified_model", "ColorFul_Rounded_Art"};
const std::set<std::string> kColourFields{"Sketch_cartoon_MyStyleTransfer_lite_curve", "ColorFul_Rounded_Art"};
// Sketch-tab looks that the app finishes in high-contrast monochrome.
const std::set<std::string> kMonochromeFinish{"Color_Sketch_Lady_Face_Shade", "Cat_Gradient_Style_Sketch",
                                              "Sketch_Curl_Animal_Hair", "horse_single_small_design_curls",
                                              "ColorFul_Rounded_Art"};

std::vector<Design> designsIn(const std::set<std::string>& names) {
  std::vector<Design> chosen;
  for (const auto& d : styleDesigns()) {
    if (names.contains(std::string(d.name))) chosen.push_back(d);
  }
  return chosen;
}

std::vector<Design> sketchDrawings() {
  std::vector<Design> drawings;
  for (const auto& d : designsIn(kSketchTab)) {
    if (!kColourFields.contains(std::string(d.name))) drawings.push_back(d);
  }
  return drawings;
}

class SketchDrawing : public ::testing::TestWithParam<Design> {};

// Mostly light paper: more than half of the picture is lighter than 55% grey; and lines: the
// darkest 2% sit clearly below the paper.
TEST_P(SketchDrawing, KeepsLightPaperWithDarkLines) {
  const auto outputs = stylizedPhotos(GetParam());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const cv::Mat gray = lightness(outputs[i]);
    const double paper = percentile(gray, 0.5);
    EXPECT_GT(paper, 0.55) << fixturePhotos()[i].name;
    EXPECT_LT(percentile(gray, 0.02), paper - 0.15) << fixturePhotos()[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, SketchDrawing, ::testing::ValuesIn(sketchDrawings()), testName);

// Flat colour regions: the cartoon evens out the photo's small-scale variation, so the typical
// pixel's neighbourhood is far smoother than in the photo (the outlines only touch few pixels).
TEST(Looks, CartoonFlattensThePhotosColours) {
  const Design* cartoon = nullptr;
  for (const auto& d : allDesigns()) {
    if (d.name == "Sketch_cartoon_MyStyleTransfer_lite_curve") cartoon = &d;
  }
  ASSERT_NE(cartoon, nullptr);
  const auto outputs = stylizedPhotos(*cartoon);
  auto typicalLocalDeviation = [](const cv::Mat& rgb) {
    cv::Mat gray = lightness(rgb), mean, meanOfSquares;
    cv::blur(gray, mean, {5, 5});
    cv::blur(gray.mul(gray), meanOfSquares, {5, 5});
    cv::Mat deviation;
    cv::sqrt(cv::max(meanOfSquares - mean.mul(mean), 0.0), deviation);
    return percentile(deviation, 0.5);
  };
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const double before = typicalLocalDeviation(modelInput(*cartoon, fixturePhotos()[i].bgr));
    EXPECT_LT(typicalLocalDeviation(outputs[i]), 0.6 * before + 0.002) << fixturePhotos()[i].name;
  }
}

class MonochromeFinish : public ::testing::TestWithParam<Design> {};

// After the app's monochrome finish only lightness is left: it alone must still carry a readable
// picture, with real darks and lights rather than a muddy middle grey.
TEST_P(MonochromeFinish, ReadsInLightnessAlone) {
  const auto outputs = stylizedPhotos(GetParam());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const cv::Mat gray = lightness(outputs[i]);
    EXPECT_GT(percentile(gray, 0.95) - percentile(gray, 0.05), 0.4) << fixturePhotos()[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, MonochromeFinish, ::testing::ValuesIn(designsIn(kMonochromeFinish)),
                         testName);

TEST(Looks, RegistryListsTheTwentyFiveModelsOnce) {
  std::set<std::string> names;
  for (const auto& d : allDesigns()) EXPECT_TRUE(names.insert(std::string(d.name)).second) << d.name;
  for (const auto& name : kSketchTab) EXPECT_TRUE(names.contains(name)) << name;
  EXPECT_TRUE(names.contains("enhance"));
  EXPECT_EQ(names.size(), 25u);
}

// Two looks differ by at least 12 of 255 levels on a typical value, averaged over the photos:
// less than that and a user would see one look twice (a variant with, say, a different stroke
// angle stays below it).
TEST(Looks, EveryLookDiffersFromEveryOther) {
  std::map<std::string, std::vector<cv::Mat>> outputs;
  for (const auto& d : styleDesigns()) outputs[std::string(d.name)] = stylizedPhotos(d);
  for (auto a = outputs.begin(); a != outputs.end(); ++a) {
    for (auto b = std::next(a); b != outputs.end(); ++b) {
      double sum = 0;
      for (std::size_t i = 0; i < a->second.size(); ++i) sum += meanAbsDifference(a->second[i], b->second[i]);
      EXPECT_GT(sum / static_cast<double>(a->second.size()), 12.0) << a->first << " vs " << b->first;
    }
  }
}

}  // namespace
}  // namespace drawlume::models::testing
