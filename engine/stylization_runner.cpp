#include "engine/stylization_runner.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/buffer_conversions.h"
#include "engine/detailed_drawing.h"
#include "engine/model_wrappers.h"
#include "platform/console/console.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

namespace {

constexpr int kStyleInputSide = 512;
constexpr int kEnhanceInputSide = 256;
constexpr Size kEnhanceInputPoints{256, 256};

using Rendered = std::expected<ImagePtr, std::string>;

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

constexpr auto kModels = []<std::size_t... index>(std::index_sequence<index...>) {
  return std::array{StyleEntry{kStyleModelNames[index], &runWrapper<StyleModel<index>>}...};
}(std::make_index_sequence<kStyleModelNames.size()>{});

// The style model on the working copy, or the reason it failed.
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

// Why the enhancement step gave no picture.
struct EnhanceFailure {
  bool atLoad;  // the model could not be loaded, as opposed to run
  std::string message;
};

// The enhancement model on the reduced picture.
std::expected<ImagePtr, EnhanceFailure> runEnhancement(const Image& reduced,
                                                       const ml::ModelConfiguration& configuration,
                                                       const ml::BundleLocator& locator) {
  auto model = enhance::load(configuration, locator);
  if (!model) return std::unexpected(EnhanceFailure{true, model.error().message});
  auto input = modelInputBuffer(reduced, kEnhanceInputSide);
  if (!input) return std::unexpected(EnhanceFailure{false, "the model input cannot be drawn"});
  auto buffer = model->predictImage(std::move(input));
  if (!buffer) return std::unexpected(EnhanceFailure{false, buffer.error().message});
  return imageFromPixelBuffer(std::move(*buffer));
}

// What the pipeline does when a model fails: carry on without that model's work, or fail.
struct ModelFallbacks {
  bool style;           // the working copy goes through the remaining steps in its place
  bool enhance;         // the reduced picture is kept
  bool printLoadError;  // an enhancement model that cannot be loaded is reported on the console
};

// The sketch path always delivers; the colour path delivers nothing without its style and reports
// an enhancement model that cannot be loaded; a render must have every model's work.
constexpr ModelFallbacks kSketchFallbacks{true, true, false};
constexpr ModelFallbacks kColorFallbacks{false, true, true};
constexpr ModelFallbacks kNoFallbacks{false, false, false};

// The whole pipeline, failing only where `fallbacks` do not carry on, or when memory runs out.
// Stops between the model runs when `control` says so.
Rendered runPipeline(const Image& workingImage, std::string_view modelName, double fullWidth,
                     double fullHeight, const ml::BundleLocator& locator,
                     ModelFallbacks fallbacks, const RenderControl& control = {}) {
  const auto cancelled = [] { return Rendered(std::unexpect, std::string(kRenderCancelled)); };
  return guardRender([&]() -> Rendered {
    if (control.shouldStop()) return cancelled();
    const ml::ModelConfiguration configuration;
    const StyleResult stylised = stylise(workingImage, modelName, configuration, locator);
    if (!stylised && !fallbacks.style) {
      return std::unexpected("model " + std::string(modelName) + ": " + stylised.error().message);
    }
    const ImagePtr styled = stylised ? imageFromPixelBuffer(*stylised) : nullptr;
    // Reduced to the enhancement model's input size.
    const Rendered reduced = renderRedrawnImage(styled ? *styled : workingImage,
                                                kEnhanceInputPoints, workingImage.scale());
    if (!reduced) return reduced;
    if (control.shouldStop()) return cancelled();
    const auto enhanced = runEnhancement(**reduced, configuration, locator);
    if (!enhanced) {
      if (!fallbacks.enhance) {
        return std::unexpected("model " + std::string(enhance::name) + ": " +
                               enhanced.error().message);
      }
      if (enhanced.error().atLoad && fallbacks.printLoadError) {
        consoleLine("error - " + enhanced.error().message);
      }
    }
    // Redrawn at the full-size photo's point size.
    return renderRedrawnImage(enhanced ? **enhanced : **reduced, Size{fullWidth, fullHeight}, 1.0);
  });
}

// The editor's working copy of `photo`: 512 × 512 points at the photo's scale.
constexpr Size kWorkingPoints{512, 512};

// The look at `detail` from the full-size photo. Standard takes the pipeline above on the
// photo's working copy; High and Full draw with a model built for their working size, and a
// sketch whose model fails shows the photo itself.
Rendered runAtDetail(const Image& photo, std::string_view modelName, DetailLevel detail,
                     const ml::BundleLocator& locator, ModelFallbacks fallbacks,
                     const RenderControl& control) {
  if (detail != DetailLevel::Standard) {
    auto drawn =
        drawDetailedLook(photo, modelName, detailPlan(detail, photo.size()), locator, control);
    if (drawn) return *drawn;
    if (drawn.error().model && fallbacks.style) {
      return renderRedrawnImage(photo, photo.size(), 1.0);
    }
    return std::unexpected(drawn.error().message);
  }
  const Rendered working = renderRedrawnImage(photo, kWorkingPoints, photo.scale());
  if (!working) return working;
  const Size full = photo.size();
  return runPipeline(**working, modelName, full.width, full.height, locator, fallbacks, control);
}

}  // namespace

std::expected<ImagePtr, std::string> renderSketchStyle(const Image& workingImage,
                                                       SketchStyle style, double fullWidth,
                                                       double fullHeight,
                                                       const ml::BundleLocator& locator) {
  return runPipeline(workingImage, caseName(style), fullWidth, fullHeight, locator, kNoFallbacks);
}

std::expected<ImagePtr, std::string> renderColorStyle(NewColorStyle style,
                                                      const Image& workingImage, double fullWidth,
                                                      double fullHeight,
                                                      const ml::BundleLocator& locator) {
  return runPipeline(workingImage, caseName(style), fullWidth, fullHeight, locator, kNoFallbacks);
}

void applySketchStyle(const Image& workingImage, SketchStyle style,
                      const std::function<void(ImagePtr)>& completion, double fullWidth,
                      double fullHeight, const ml::BundleLocator& locator) {
  completion(runPipeline(workingImage, caseName(style), fullWidth, fullHeight, locator,
                         kSketchFallbacks)
                 .value_or(nullptr));
}

void applyColorStyle(NewColorStyle style, const Image& workingImage, ColorStyleDelegate& editor,
                     double fullWidth, double fullHeight, const ml::BundleLocator& locator) {
  editor.colorStyleFinished(runPipeline(workingImage, caseName(style), fullWidth, fullHeight,
                                        locator, kColorFallbacks)
                                .value_or(nullptr));
}

std::expected<ImagePtr, std::string> renderSketchStyle(const Image& photo, SketchStyle style,
                                                       DetailLevel detail,
                                                       const ml::BundleLocator& locator,
                                                       const RenderControl& control) {
  return runAtDetail(photo, caseName(style), detail, locator, kNoFallbacks, control);
}

std::expected<ImagePtr, std::string> renderColorStyle(NewColorStyle style, const Image& photo,
                                                      DetailLevel detail,
                                                      const ml::BundleLocator& locator,
                                                      const RenderControl& control) {
  return runAtDetail(photo, caseName(style), detail, locator, kNoFallbacks, control);
}

void applySketchStyle(const Image& photo, SketchStyle style, DetailLevel detail,
                      const std::function<void(ImagePtr)>& completion,
                      const ml::BundleLocator& locator, const RenderControl& control) {
  completion(runAtDetail(photo, caseName(style), detail, locator, kSketchFallbacks, control)
                 .value_or(nullptr));
}

void applyColorStyle(NewColorStyle style, const Image& photo, DetailLevel detail,
                     ColorStyleDelegate& editor, const ml::BundleLocator& locator,
                     const RenderControl& control) {
  editor.colorStyleFinished(
      runAtDetail(photo, caseName(style), detail, locator, kColorFallbacks, control)
          .value_or(nullptr));
}

}  // namespace drawlume
