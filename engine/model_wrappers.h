#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/imaging/pixel_buffer.h"
#include "platform/ml/bundle_locator.h"
#include "platform/ml/feature.h"
#include "platform/ml/model.h"

namespace drawlume {

// Every model bundle the program ships: name, input feature, output feature. Each row becomes a
// trio of types: the model `Name`, its input `NameInput` (one pixel-buffer field named after the
// input feature) and its output `NameOutput` (an accessor named after the output feature).
#define DRAWLUME_MODELS(X)                                                 \
  X(Sketch_2, image, stylizedImage)                                        \
  X(Sketch_cartoon_MyStyleTransfer_lite_curve, image, stylizedImage)       \
  X(Sketch_MyStyleTransfer_proper_lines, image, stylizedImage)             \
  X(Sketch_MyStyleTransfer_lite_colors, image, stylizedImage)              \
  X(Color_Sketch_Lady_Face_Shade, image, stylizedImage)                    \
  X(Cat_Gradient_Style_Sketch, image, stylizedImage)                       \
  X(Sketch_Lite_shade, image, stylizedImage)                               \
  X(Sketch_medium_shade_vertical, image, stylizedImage)                    \
  X(Sketch_Curl_Animal_Hair, image, stylizedImage)                         \
  X(horse_single_small_design_curls, image, stylizedImage)                 \
  X(modified_model, image, stylizedImage)                                  \
  X(ColorFul_Rounded_Art, image, stylizedImage)                            \
  X(Blue_Feather_Curve, image, stylizedImage)                              \
  X(Stone_Color_Gradient, image, stylizedImage)                            \
  X(Color_Sketch_People_Shade, image, stylizedImage)                       \
  X(Sketch_Curl_Design_Best, image, stylizedImage)                         \
  X(Colorful_Leafs_Shade_50_2, image, stylizedImage)                       \
  X(Sketch_People_Shade, image, stylizedImage)                             \
  X(Curl_ColorPaper_Pattern, image, stylizedImage)                         \
  X(Fish_small_design_curls, image, stylizedImage)                         \
  X(Pink_Rose_Style, image, stylizedImage)                                 \
  X(Pink_Shine_Gradient, image, stylizedImage)                             \
  X(Sketch_Curl_Lady_Face, image, stylizedImage)                           \
  X(Golden_Sketch_1, image, stylizedImage)                                 \
  X(enhance, input, activation_out)

// Loads the bundle named `modelName` and checks that its one input and its outputs carry the
// feature names the wrapper expects. A missing bundle is an error like any other load failure.
std::expected<ml::Model, ml::ModelError> loadModelBundle(std::string_view modelName,
                                                         std::string_view inputFeature,
                                                         std::string_view outputFeature,
                                                         const ml::ModelConfiguration& configuration,
                                                         const ml::BundleLocator& locator);

// Loads a shipped model by its name through the features its row above declares; an error for a
// name that is not in the list.
std::expected<ml::Model, ml::ModelError> loadModelNamed(std::string_view modelName,
                                                        const ml::ModelConfiguration& configuration,
                                                        const ml::BundleLocator& locator);

// The image feature value of an input provider: present only for its own feature name.
std::optional<ml::FeatureValue> inputFeatureValue(std::string_view requested,
                                                  std::string_view featureName,
                                                  const std::shared_ptr<PixelBuffer>& buffer);

// What a prediction returned, with the names and lookups of the runtime's provider unchanged.
template <class Contract>
class ModelOutput : public ml::FeatureProvider {
 public:
  explicit ModelOutput(std::unique_ptr<ml::FeatureProvider> result) : provider(std::move(result)) {}

  std::set<std::string> featureNames() const override { return provider->featureNames(); }
  std::optional<ml::FeatureValue> featureValueForName(std::string_view name) const override {
    return provider->featureValueForName(name);
  }
  // The pixel buffer of the model's output image; null if the provider lacks it.
  std::shared_ptr<PixelBuffer> outputImage() const {
    const auto value = provider->featureValueForName(Contract::outputFeature);
    return value ? value->imageBufferValue() : nullptr;
  }

  std::unique_ptr<ml::FeatureProvider> provider;
};

// A loaded model, used for one prediction within one run.
template <class Contract, class Input, class Output>
class ModelWrapper {
 public:
  using InputType = Input;
  using OutputType = Output;
  static constexpr std::string_view name = Contract::modelName;

  static std::expected<ModelWrapper, ml::ModelError> load(
      const ml::ModelConfiguration& configuration,
      const ml::BundleLocator& locator = ml::BundleLocator::standard()) {
    auto loaded = loadModelBundle(Contract::modelName, Contract::inputFeature,
                                  Contract::outputFeature, configuration, locator);
    if (!loaded) return std::unexpected(loaded.error());
    return ModelWrapper(std::move(*loaded));
  }

  std::expected<Output, ml::ModelError> prediction(const Input& input) const {
    auto result = model.prediction(input, ml::PredictionOptions{});
    if (!result) return std::unexpected(result.error());
    return Output(std::move(*result));
  }

  // Predicts on one pixel buffer and reads the output image; a missing image is an error too.
  std::expected<std::shared_ptr<PixelBuffer>, ml::ModelError> predictImage(
      std::shared_ptr<PixelBuffer> buffer) const {
    auto output = prediction(Input(std::move(buffer)));
    if (!output) return std::unexpected(output.error());
    auto image = output->outputImage();
    if (!image) return std::unexpected(ml::ModelError{std::string(name) + " gave no output image"});
    return image;
  }

  ml::Model model;

 private:
  explicit ModelWrapper(ml::Model loaded) : model(std::move(loaded)) {}
};

#define DRAWLUME_MODEL_TRIO(Name, inputField, outputFeatureName)                               \
  struct Name##Contract {                                                                      \
    static constexpr std::string_view modelName = #Name;                                       \
    static constexpr std::string_view inputFeature = #inputField;                              \
    static constexpr std::string_view outputFeature = #outputFeatureName;                      \
  };                                                                                           \
  class Name##Input final : public ml::FeatureProvider {                                       \
   public:                                                                                     \
    explicit Name##Input(std::shared_ptr<PixelBuffer> buffer) : inputField(std::move(buffer)) {} \
    std::set<std::string> featureNames() const override { return {std::string(#inputField)}; } \
    std::optional<ml::FeatureValue> featureValueForName(std::string_view name) const override { \
      return inputFeatureValue(name, #inputField, inputField);                                 \
    }                                                                                          \
    std::shared_ptr<PixelBuffer> inputField;                                                   \
  };                                                                                           \
  class Name##Output final : public ModelOutput<Name##Contract> {                              \
   public:                                                                                     \
    using ModelOutput::ModelOutput;                                                            \
    std::shared_ptr<PixelBuffer> outputFeatureName() const { return outputImage(); }           \
  };                                                                                           \
  using Name = ModelWrapper<Name##Contract, Name##Input, Name##Output>;

DRAWLUME_MODELS(DRAWLUME_MODEL_TRIO)

#undef DRAWLUME_MODEL_TRIO

}  // namespace drawlume
