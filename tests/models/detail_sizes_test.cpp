// The style models built for a larger working size draw the same look as the 512 model, only
// finer: reduced to 512, a look drawn at 2048 stays close to the one drawn at 512.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include "models/designs/registry.h"
#include "models/kit/blocks.h"
#include "models/kit/bundle.h"
#include "tests/models/net_helpers.h"

namespace drawlume::models::testing {
namespace {

// What a tile model is told about the whole picture, worked out here at full size: lightness
// blurred as widely as blocks::kWideSigma says, and its mean, as 0…255 RGB.
cv::Mat surroundOf(const cv::Mat& rgb, float pixelScale) {
  cv::Mat light;
  cv::transform(rgb, light, cv::Matx13f(0.299f, 0.587f, 0.114f));
  cv::Mat wide;
  const double sigma = modelkit::blocks::kWideSigma * pixelScale;
  cv::GaussianBlur(light, wide, {0, 0}, sigma, sigma, cv::BORDER_REFLECT_101);
  const cv::Mat mean(rgb.size(), CV_32F, cv::Scalar(cv::mean(light)[0]));
  cv::Mat surround;
  cv::merge(std::vector<cv::Mat>{wide, mean, cv::Mat::zeros(rgb.size(), CV_32F)}, surround);
  return surround;
}

// The look `design` drawn for `size` on `bgr` stretched to that size, as 0…255 RGB clamped the
// way the app clamps a model's output: by its bundle, or, for a design drawn in tiles at that
// size, by a tile model that holds the whole picture in one tile.
cv::Mat drawnAt(const Design& design, StyleSize size, const cv::Mat& bgr) {
  cv::Mat resized, rgb;
  cv::resize(bgr, resized, {size.side, size.side}, 0, 0, cv::INTER_CUBIC);
  cv::cvtColor(resized, rgb, cv::COLOR_BGR2RGB);
  rgb.convertTo(rgb, CV_32F);
  cv::Mat out;
  if (size.side != kStandardStyleSide && design.tiled) {
    const TileShape whole{size.side, tileShape(size).margin};
    const auto model = buildTileModel(design, size, whole);
    const auto bytes = modelkit::serializeModel(model);
    if (!bytes) throw std::runtime_error(bytes.error());
    auto net = cv::dnn::readNetFromONNX(bytes->data(), bytes->size());
    const int m = static_cast<int>(whole.margin);
    cv::Mat framed, surround;
    cv::copyMakeBorder(rgb, framed, m, m, m, m, cv::BORDER_REFLECT_101);
    cv::copyMakeBorder(surroundOf(rgb, static_cast<float>(size.side) / kStandardStyleSide),
                       surround, m, m, m, m, cv::BORDER_REFLECT_101);
    net.setInput(toBlob(framed), "image");
    net.setInput(toBlob(surround), "surround");
    out = fromBlob(net.forward().clone());
  } else {
    const auto path = std::filesystem::path(DRAWLUME_MODEL_DIR) /
                      (std::string(design.name) + std::string(size.suffix) + ".mlmodelc") /
                      "model.onnx";
    auto net = cv::dnn::readNetFromONNX(path.string());
    out = fromBlob(forward(net, toBlob(rgb), "image"));
  }
  return cv::max(cv::min(out, 255.0), 0.0);
}

// Mean absolute difference of two 512 × 512 pictures after both are softened a little, in 0…1:
// the same look with its strokes in the same places differs only in how crisply they are drawn.
double softDifference(const cv::Mat& a, const cv::Mat& b) {
  cv::Mat softA, softB, difference;
  cv::GaussianBlur(a, softA, {0, 0}, 1.5);
  cv::GaussianBlur(b, softB, {0, 0}, 1.5);
  cv::absdiff(softA, softB, difference);
  const cv::Scalar mean = cv::mean(difference);
  return (mean[0] + mean[1] + mean[2]) / 3.0 / 255.0;
}

// One look of each family of blocks: pencil hatching on paper, flattened colour with outlines,
// hair strokes along the structure, curls, leaves, and a smooth gradient with gloss streaks. The
// checks hold for every look; these six keep watch over each family at a modest test time.
struct LargerLook {
  std::string_view name;
  bool drawsMarks;  // strokes, outlines or textures, which the larger model draws crisply
};

const LargerLook kLargerLooks[] = {
    {"Sketch_2", true},
    {"Sketch_cartoon_MyStyleTransfer_lite_curve", true},
    {"Sketch_Curl_Animal_Hair", true},
    {"horse_single_small_design_curls", true},
    {"Colorful_Leafs_Shade_50_2", true},
    {"Pink_Shine_Gradient", false},
};

const Design& designNamed(std::string_view name) {
  for (const auto& d : allDesigns()) {
    if (d.name == name) return d;
  }
  throw std::invalid_argument("no design " + std::string(name));
}

// Mean absolute Laplacian of a picture: how much crisp detail it holds.
double crispness(const cv::Mat& picture) {
  cv::Mat laplacian;
  cv::Laplacian(picture, laplacian, CV_32F);
  const cv::Scalar mean = cv::mean(cv::abs(laplacian));
  return (mean[0] + mean[1] + mean[2]) / 3.0;
}

std::string testName(const ::testing::TestParamInfo<LargerLook>& info) {
  return std::string(info.param.name);
}

class LargerWorkingSize : public ::testing::TestWithParam<LargerLook> {};

TEST_P(LargerWorkingSize, DrawsTheStandardLookOnlySharper) {
  const Design& design = designNamed(GetParam().name);
  const cv::Mat& photo = fixturePhotos().front().bgr;
  const cv::Mat standard = drawnAt(design, kStyleSizes[0], photo);
  const cv::Mat high = drawnAt(design, kStyleSizes[1], photo);
  cv::Mat reduced;
  cv::resize(high, reduced, standard.size(), 0, 0, cv::INTER_AREA);
  const double difference = softDifference(reduced, standard);
  // How far the look is from the photo it was drawn on: the size of a change of character.
  const double fromPhoto = softDifference(standard, modelInput(design, photo));
  RecordProperty("difference", std::to_string(difference));
  EXPECT_LT(difference, 0.05);
  EXPECT_LT(difference, 0.3 * fromPhoto);
  // Only sharper: where the look draws marks, the larger model's picture holds more crisp detail
  // than the standard one enlarged to its size.
  if (GetParam().drawsMarks) {
    cv::Mat enlarged;
    cv::resize(standard, enlarged, high.size(), 0, 0, cv::INTER_CUBIC);
    EXPECT_GT(crispness(high), 1.3 * crispness(enlarged));
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, LargerWorkingSize, ::testing::ValuesIn(kLargerLooks), testName);

}  // namespace
}  // namespace drawlume::models::testing
