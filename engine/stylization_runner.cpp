#include "engine/stylization_runner.h"

#include <array>
#include <expected>
#include <string_view>

#include "engine/buffer_conversions.h"
#include "engine/model_wrappers.h"
#include "platform/console/console.h"

namespace drawlume {

namespace {

constexpr int kStyleInputSide = 512;
constexpr int kEnhanceInputSide = 256;
constexpr Size kEnhanceInputPoints{256, 256};

std::shared_ptr<PixelBuffer> modelInputBuffer(const Image& image, int side) {
  return makePixelBuffer(image, side, side, PixelFormat::ARGB32, ColorSpace::DeviceRGB,
                         BitmapLayout::NoneSkipFirst);
}

using StyleResult = std::expected<std::shared_ptr<PixelBuffer>, ml::ModelError>;
using StyleRun = StyleResult (*)(std::shared_ptr<PixelBuffer>, const ml::ModelConfiguration&,
                                 const ml::BundleLocator&);

// Loads a model through its wrapper and predicts once.
template <class Wrapper>
StyleResult runWrapper(std::shared_ptr<PixelBuffer> input,
                       const ml::ModelConfiguration& configuration,
                       const ml::BundleLocator& locator) {
  auto model = Wrapper::load(configuration, locator);
  if (!model) return std::unexpected(model.error());
  return model->predictImage(std::move(input));
}

struct StyleEntry {
  std::string_view name;
  StyleRun run;
};

#define DRAWLUME_STYLE_ENTRY(Name, input, output) StyleEntry{#Name, &runWrapper<Name>},
constexpr std::array kModels{DRAWLUME_MODELS(DRAWLUME_STYLE_ENTRY)};
#undef DRAWLUME_STYLE_ENTRY

// Steps 1 to 5: the style model on the working copy, or the reason it failed.
StyleResult stylise(const Image& workingImage, std::string_view modelName,
                    const ml::ModelConfiguration& configuration,
                    const ml::BundleLocator& locator) {
  auto input = modelInputBuffer(workingImage, kStyleInputSide);
  if (!input) return std::unexpected(ml::ModelError{"the model input cannot be drawn"});
  for (const auto& entry : kModels) {
    if (entry.name == modelName) return entry.run(std::move(input), configuration, locator);
  }
  return std::unexpected(ml::ModelError{"no model named " + std::string(modelName)});
}

enum class EnhanceLoadError { Silent, Reported };

// Steps 6 to 9: reduce, enhance (falling back to the reduced picture) and redraw at full size.
ImagePtr enhanceAndScale(const Image& stylised, double workingScale, double fullWidth,
                         double fullHeight, const ml::ModelConfiguration& configuration,
                         const ml::BundleLocator& locator, EnhanceLoadError loadErrors) {
  ImagePtr enhanced = redrawImage(stylised, kEnhanceInputPoints, workingScale);
  auto input = modelInputBuffer(*enhanced, kEnhanceInputSide);
  auto model = enhance::load(configuration, locator);
  if (!model) {
    if (loadErrors == EnhanceLoadError::Reported) consoleLine("error - " + model.error().message);
  } else if (input) {
    if (auto buffer = model->predictImage(std::move(input))) {
      enhanced = imageFromPixelBuffer(std::move(*buffer));
    }
  }
  return redrawImage(*enhanced, Size{fullWidth, fullHeight}, 1.0);
}

}  // namespace

void applySketchStyle(const Image& workingImage, SketchStyle style,
                      const std::function<void(ImagePtr)>& completion, double fullWidth,
                      double fullHeight, const ml::BundleLocator& locator) {
  const ml::ModelConfiguration configuration;
  const auto stylised = stylise(workingImage, caseName(style), configuration, locator);
  const ImagePtr styled = stylised ? imageFromPixelBuffer(*stylised) : nullptr;
  completion(enhanceAndScale(styled ? *styled : workingImage, workingImage.scale(), fullWidth,
                             fullHeight, configuration, locator, EnhanceLoadError::Silent));
}

void applyColorStyle(NewColorStyle style, const Image& workingImage, ColorStyleDelegate& editor,
                     double fullWidth, double fullHeight, const ml::BundleLocator& locator) {
  const ml::ModelConfiguration configuration;
  const auto stylised = stylise(workingImage, caseName(style), configuration, locator);
  if (!stylised) {
    editor.colorStyleFinished(nullptr);
    return;
  }
  editor.colorStyleFinished(enhanceAndScale(*imageFromPixelBuffer(*stylised),
                                            workingImage.scale(), fullWidth, fullHeight,
                                            configuration, locator, EnhanceLoadError::Reported));
}

}  // namespace drawlume
