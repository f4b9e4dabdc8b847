/*
 * Draws one look from a photo at High or Full detail and returns it at the photo's size.
 * detailPlan chooses the working size and bundle suffix, with which drawDetailedLook looks for a
 * tile model first. If there is one, the working picture and a surround computed from the whole of
 * it go through drawInTiles, which uses drawTile to run the model. Otherwise the photo is laid
 * into a mirrored square, drawn by predict in one piece and cropped back. Pixels pass between the
 * steps as ARGB bytes and become BGRA in imageOfArgb.
 */
#include "engine/detailed_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/buffer_conversions.h"
#include "engine/model_contract.h"
#include "engine/model_wrappers.h"
#include "engine/tiled_drawing.h"
#include "platform/imaging/drawing.h"
#include "platform/imaging/render_guard.h"
#include "platform/ml/feature.h"

namespace drawlume {

namespace {

// Rec. 601 luma, as the models weigh colours.
constexpr float kRed = 0.299f, kGreen = 0.587f, kBlue = 0.114f;

// The photo's shape with its long side at `longSide` pixels; at least one pixel each way.
std::pair<int, int> shapeWithLongSide(Size photo, int longSide) {
  const double longest = std::max(photo.width, photo.height);
  // A 4000 × 3000 photo with a longSide of 2048 gives 2048 × 1536. On an extremely narrow photo
  // the short side rounds to 0, and the clamp lifts it to 1 so that there is still a picture to
  // draw.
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
  // Cloned because the border call would otherwise read its source from the memory it is writing.
  // Only the bottom and right are extended: a 2048 × 1536 drawing in a 2048 square gets 512 more
  // rows, row 1536 repeating row 1535 and row 1537 repeating row 1534. The picture stays at the
  // top left, where croppedOutput expects it.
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

// ARGB pixels as an opaque upright image.
ImagePtr imageOfArgb(const cv::Mat& argb) {
  cv::Mat bgra(argb.size(), CV_8UC4);
  // Pairs of source and target channel: alpha 0 to 3, red 1 to 2, green 2 to 1, blue 3 to 0.
  const int fromTo[] = {0, 3, 1, 2, 2, 1, 3, 0};
  cv::mixChannels(&argb, 1, &bgra, 1, fromTo, 4);
  // Reshaped to one channel, the matrix has a row per pixel and four columns, so column 3 holds
  // the alpha bytes. This needs continuous memory, which the newly allocated bgra has and a
  // cropped argb view may not.
  bgra.reshape(1, argb.rows * argb.cols).col(3).setTo(255);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(bgra), true));
}

// The top-left width × height pixels of a model output as an upright image.
ImagePtr croppedOutput(PixelBuffer& output, int width, int height) {
  const PixelBufferLock lock(output);
  if (!lock.ok() || output.width() < width || output.height() < height) return nullptr;
  // The crop is only a view into the locked buffer; imageOfArgb copies its pixels, so the image
  // outlives the lock.
  return imageOfArgb(lock.pixels()(cv::Rect(0, 0, width, height)));
}

// --- tiles ----------------------------------------------------------------------------------

// `photo` drawn upright at the plan's working size over white paper, as ARGB bytes.
cv::Mat workingPicture(const Image& photo, const DetailPlan& plan) {
  auto buffer = PixelBuffer::create(plan.width, plan.height, PixelFormat::ARGB32);
  if (!buffer) return {};
  const PixelBufferLock lock(*buffer);
  if (!lock.ok()) return {};
  const auto context = BitmapContext::create(buffer->baseAddress(), plan.width, plan.height, 8,
                                             buffer->bytesPerRow(), ColorSpace::DeviceRGB,
                                             BitmapLayout::NoneSkipFirst);
  if (!context || !context->drawImage(photo, {0, 0, plan.width, plan.height})) return {};
  // Cloned because the buffer is let go on return. The failures above give an empty matrix, which
  // the caller tests for.
  return lock.pixels().clone();
}

// What every tile is told about the whole picture, as ARGB bytes of its size: red the lightness
// blurred as widely as the looks set lighting apart from detail (on a copy reduced to the working
// copy's scale, where that blur is cheap), green the picture's mean lightness.
cv::Mat surroundOf(const cv::Mat& argb, double pixelScale) {
  cv::Mat lightness;
  // Alpha has weight 0, and the result is a single 8-bit channel: pure red gives 0.299 × 255,
  // stored as 76.
  cv::transform(argb, lightness, cv::Matx<float, 1, 4>(0, kRed, kGreen, kBlue));
  const double mean = cv::mean(lightness)[0];
  // With a pixelScale of 4, a 2048 × 1536 picture shrinks to 512 × 384. kSurroundSigma counts
  // pixels of this reduced copy, so the blur spans the same share of the photo at High and at
  // Full.
  const cv::Size reducedSize(std::max(1, static_cast<int>(std::lround(argb.cols / pixelScale))),
                             std::max(1, static_cast<int>(std::lround(argb.rows / pixelScale))));
  cv::Mat reduced, blurred, wide;
  cv::resize(lightness, reduced, reducedSize, 0, 0, cv::INTER_AREA);
  reduced.convertTo(reduced, CV_32F);
  cv::GaussianBlur(reduced, blurred, {0, 0}, kSurroundSigma, kSurroundSigma, cv::BORDER_REFLECT_101);
  blurred.convertTo(blurred, CV_8U);
  cv::resize(blurred, wide, argb.size(), 0, 0, cv::INTER_LINEAR);
  // In ARGB order: red starts at 0 and is filled from the blurred lightness below, while green
  // holds the mean at every pixel.
  cv::Mat surround(argb.size(), CV_8UC4,
                   cv::Scalar(255, 0, cv::saturate_cast<std::uint8_t>(mean), 0));
  const int fromTo[] = {0, 1};
  cv::mixChannels(&wide, 1, &surround, 1, fromTo, 1);
  return surround;
}

std::shared_ptr<PixelBuffer> bufferOf(const cv::Mat& argb) {
  auto buffer = PixelBuffer::create(argb.cols, argb.rows, PixelFormat::ARGB32);
  if (!buffer) return nullptr;
  const PixelBufferLock lock(*buffer);
  if (!lock.ok()) return nullptr;
  argb.copyTo(lock.pixels());
  return buffer;
}

// A loaded tile model and the tiles it draws.
struct TileModel {
  ml::Model model;
  // Edge of the square tile the model gives back; its input edge is side + 2 × margin.
  int side;
  // Surrounding pixels the input carries beyond the tile on each edge.
  int margin;
};

// The tile model of `bundleName`; none when there is no such bundle.
std::optional<std::expected<TileModel, std::string>> loadTileModel(
    const std::string& bundleName, const ml::BundleLocator& locator) {
  const auto bundle = locator.locate(bundleName);
  // A missing bundle is not an error: the empty optional sends the caller to the one-piece model.
  // A bundle that exists but cannot be used comes back as an error inside the optional, and the
  // caller then fails without falling back.
  if (!bundle) return std::nullopt;
  auto model = ml::Model::load(*bundle, ml::ModelConfiguration{});
  if (!model) return std::unexpected(model.error().message);
  const auto& description = model->description();
  const bool shaped = description.inputs.size() == 2 &&
                      description.inputs[0].name == kStyleInputFeature &&
                      description.inputs[1].name == kSurroundFeature &&
                      !description.outputs.empty() &&
                      description.outputs[0].name == kStyleOutputFeature;
  if (!shaped) {
    return std::unexpected(bundle->string() +
                           ": expected inputs image and surround and an output " +
                           std::string(kStyleOutputFeature));
  }
  const auto framed = description.inputs[0].shape[2];
  const auto side = description.outputs[0].shape[2];
  // The margin must be whole and equal on both edges: an input of 640 with a tile of 512 gives 64,
  // while an input of 641 is refused.
  if (side <= 0 || framed < side || (framed - side) % 2 != 0) {
    return std::unexpected(bundle->string() + ": its tiles do not fit its input");
  }
  return TileModel{std::move(*model), static_cast<int>(side),
                   static_cast<int>((framed - side) / 2)};
}

// One tile drawn by the model from its framed picture and surround, as ARGB bytes.
std::expected<cv::Mat, std::string> drawTile(const TileModel& tiles,
                                             std::span<const cv::Mat> framed) {
  // Relies on the layer order set in drawDetailedLook: picture first, surround second.
  auto image = bufferOf(framed[0]);
  auto surround = bufferOf(framed[1]);
  if (!image || !surround) return std::unexpected(std::string(kNotEnoughMemory));
  std::map<std::string, ml::FeatureValue, std::less<>> features;
  features.emplace(std::string(kStyleInputFeature),
                   ml::FeatureValue::featureValueWithPixelBuffer(std::move(image)));
  features.emplace(std::string(kSurroundFeature),
                   ml::FeatureValue::featureValueWithPixelBuffer(std::move(surround)));
  auto output = tiles.model.prediction(ml::DictionaryFeatureProvider(std::move(features)), {});
  if (!output) return std::unexpected(output.error().message);
  const auto value = (*output)->featureValueForName(kStyleOutputFeature);
  if (!value || !value->imageBufferValue()) return std::unexpected(std::string("no output image"));
  PixelBuffer& buffer = *value->imageBufferValue();
  const PixelBufferLock lock(buffer);
  if (!lock.ok()) return std::unexpected(std::string("the output cannot be read"));
  return lock.pixels().clone();
}

}  // namespace

DetailPlan detailPlan(DetailLevel level, Size photoSize) {
  const double longest = std::max(photoSize.width, photoSize.height);
  // A photo no longer than High's side falls through to High's plan, so asking for Full on it uses
  // the same bundles as High.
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
                                                        const ml::BundleLocator& locator,
                                                        const RenderControl& control) {
  using Drawn = std::expected<ImagePtr, DetailFailure>;
  const std::string bundleName = std::string(modelName) + std::string(plan.bundleSuffix);
  const auto failed = [](bool model, std::string message) {
    return Drawn(std::unexpect, DetailFailure{model, std::move(message)});
  };
  // Failures come in two layers: the inner Drawn carries a DetailFailure chosen by the steps
  // below, the outer string is what guardRender reports when the work itself breaks off.
  const auto guarded = guardRender([&]() -> std::expected<Drawn, std::string> {
    // The one-piece path does not ask control again after this, so once begun it runs to its end.
    if (control.shouldStop()) return failed(false, std::string(kRenderCancelled));
    const std::string tiledName = bundleName + std::string(kTiledSuffix);
    if (auto tiles = loadTileModel(tiledName, locator)) {
      if (!*tiles) return failed(true, "model " + tiledName + ": " + tiles->error());
      const cv::Mat working = workingPicture(photo, plan);
      if (working.empty()) return failed(false, "the model input cannot be drawn");
      // The surround is computed from the whole working picture before it is cut, so neighbouring
      // tiles get lighting values that agree where they meet.
      const std::array layers{working, surroundOf(working, static_cast<double>(plan.modelSide) / kStandardStyleSide)};
      const TileModel& model = **tiles;
      auto drawn = drawInTiles(
          layers, model.side, model.margin,
          [&model](std::span<const cv::Mat> framed) { return drawTile(model, framed); }, control);
      if (!drawn) {
        // A stop is recognised by its message, so drawInTiles has to hand kRenderCancelled back
        // unchanged. It is reported with model false, because the look's model did not fail.
        const bool stopped = drawn.error() == kRenderCancelled;
        return failed(!stopped,
                      stopped ? drawn.error() : "model " + tiledName + ": " + drawn.error());
      }
      // At scale 1 a point is a pixel, so a 2048 × 1536 drawing of a 4000 × 3000 photo is enlarged
      // to 4000 × 3000 pixels.
      const auto full = renderRedrawnImage(*imageOfArgb(*drawn), photo.size(), 1.0);
      if (!full) return failed(false, full.error());
      return Drawn(*full);
    }
    auto input = modelInput(photo, plan);
    if (!input) return failed(false, "the model input cannot be drawn");
    const auto output = predict(bundleName, std::move(input), locator);
    if (!output) return failed(true, "model " + bundleName + ": " + output.error().message);
    // Cuts off the mirrored border that modelInput added, leaving only the photo's own area.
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
