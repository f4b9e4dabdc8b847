#include "engine/detailed_drawing.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <opencv2/core.hpp>

#include "engine/buffer_conversions.h"
#include "engine/model_contract.h"
#include "engine/model_wrappers.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/render_guard.h"
#include "platform/ml/feature.h"

namespace drawlume {

namespace {

// The photo's shape with its long side at `longSide` pixels; at least one pixel each way.
std::pair<int, int> shapeWithLongSide(Size photo, int longSide) {
  const double longest = std::max(photo.width, photo.height);
  const auto side = [&](double length) {
    return std::clamp(static_cast<int>(std::lround(length * longSide / longest)), 1, longSide);
  };
  return {side(photo.width), side(photo.height)};
}

// `photo` drawn upright into the top-left width × height pixels of a side × side model input
// (transparent parts over white paper, as for every model input), and mirrored into the rest so
// that the look's blurs see the picture continue past the photo's edges.
std::shared_ptr<PixelBuffer> modelInput(const Image& photo, const DetailPlan& plan) {
  const int side = plan.modelSide;
  auto buffer = PixelBuffer::create(side, side, PixelFormat::ARGB32);
  if (!buffer) return nullptr;
  const PixelBufferLock lock(*buffer);
  if (!lock.ok()) return nullptr;
  const auto context = BitmapContext::create(buffer->baseAddress(), side, side, 8,
                                             buffer->bytesPerRow(), ColorSpace::DeviceRGB,
                                             BitmapLayout::NoneSkipFirst);
  if (!context || !context->drawImage(photo, {0, 0, plan.width, plan.height})) return nullptr;
  cv::Mat pixels = lock.pixels();
  const cv::Mat drawn = pixels(cv::Rect(0, 0, plan.width, plan.height)).clone();
  // The buffer already has the framed size, so the border is written into its own memory.
  cv::copyMakeBorder(drawn, pixels, 0, side - plan.height, 0, side - plan.width,
                     cv::BORDER_REFLECT);
  return buffer;
}

// The style model's picture for `input`.
std::expected<std::shared_ptr<PixelBuffer>, ml::ModelError> predict(
    std::string_view bundleName, std::shared_ptr<PixelBuffer> input,
    const ml::BundleLocator& locator) {
  const ml::ModelConfiguration configuration;
  auto model =
      loadModelBundle(bundleName, kStyleInputFeature, kStyleOutputFeature, configuration, locator);
  if (!model) return std::unexpected(model.error());
  std::map<std::string, ml::FeatureValue, std::less<>> features;
  features.emplace(std::string(kStyleInputFeature),
                   ml::FeatureValue::featureValueWithPixelBuffer(std::move(input)));
  auto output = model->prediction(ml::DictionaryFeatureProvider(std::move(features)), {});
  if (!output) return std::unexpected(output.error());
  auto value = (*output)->featureValueForName(kStyleOutputFeature);
  if (!value || !value->imageBufferValue()) {
    return std::unexpected(ml::ModelError{std::string(bundleName) + " gave no output image"});
  }
  return value->imageBufferValue();
}

// The top-left width × height pixels of a model output as an upright image.
ImagePtr croppedOutput(PixelBuffer& output, int width, int height) {
  const PixelBufferLock lock(output);
  if (!lock.ok() || output.width() < width || output.height() < height) return nullptr;
  cv::Mat bgra;
  const int fromTo[] = {0, 3, 1, 2, 2, 1, 3, 0};
  const cv::Mat region = lock.pixels()(cv::Rect(0, 0, width, height));
  bgra.create(height, width, CV_8UC4);
  cv::mixChannels(&region, 1, &bgra, 1, fromTo, 4);
  bgra.reshape(1, height * width).col(3).setTo(255);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(bgra), true));
}

}  // namespace

DetailPlan detailPlan(DetailLevel level, Size photoSize) {
  const double longest = std::max(photoSize.width, photoSize.height);
  if (level == DetailLevel::Full && longest > kHighDetailLongSide) {
    const auto [width, height] = shapeWithLongSide(photoSize, kFullDetailMaxLongSide);
    return {width, height, kFullDetailMaxLongSide, kFullStyleSize.suffix};
  }
  const auto [width, height] = shapeWithLongSide(photoSize, kHighDetailLongSide);
  return {width, height, kHighDetailLongSide, kHighStyleSize.suffix};
}

std::expected<ImagePtr, DetailFailure> drawDetailedLook(const Image& photo,
                                                        std::string_view modelName,
                                                        const DetailPlan& plan,
                                                        const ml::BundleLocator& locator) {
  using Drawn = std::expected<ImagePtr, DetailFailure>;
  const std::string bundleName = std::string(modelName) + std::string(plan.bundleSuffix);
  const auto failed = [](bool model, std::string message) {
    return Drawn(std::unexpect, DetailFailure{model, std::move(message)});
  };
  const auto guarded = guardRender([&]() -> std::expected<Drawn, std::string> {
    auto input = modelInput(photo, plan);
    if (!input) return failed(false, "the model input cannot be drawn");
    const auto output = predict(bundleName, std::move(input), locator);
    if (!output) return failed(true, "model " + bundleName + ": " + output.error().message);
    const ImagePtr drawn = croppedOutput(**output, plan.width, plan.height);
    if (!drawn) return failed(true, "model " + bundleName + " gave a picture too small");
    const auto full = renderRedrawnImage(*drawn, photo.size(), 1.0);
    if (!full) return failed(false, full.error());
    return Drawn(*full);
  });
  if (!guarded) return failed(false, guarded.error());
  return *guarded;
}

}  // namespace drawlume
