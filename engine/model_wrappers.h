#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/look_table.h"
#include "engine/model_contract.h"
#include "platform/imaging/pixel_buffer.h"
#include "platform/ml/bundle_locator.h"
#include "platform/ml/feature.h"
#include "platform/ml/model.h"

namespace drawlume {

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

// A style model: the look table's model at `index` in kStyleModelNames. Its input has one field,
// `image`, and its output reads `stylizedImage`, as the model file contract says.
template <std::size_t index>
struct StyleContract {
  static constexpr std::string_view modelName = kStyleModelNames[index];
  static constexpr std::string_view inputFeature = kStyleInputFeature;
  static constexpr std::string_view outputFeature = kStyleOutputFeature;
};

template <std::size_t index>
class StyleInput final : public ml::FeatureProvider {
 public:
  explicit StyleInput(std::shared_ptr<PixelBuffer> buffer) : image(std::move(buffer)) {}
  std::set<std::string> featureNames() const override { return {std::string(kStyleInputFeature)}; }
  std::optional<ml::FeatureValue> featureValueForName(std::string_view name) const override {
    return inputFeatureValue(name, kStyleInputFeature, image);
  }
  std::shared_ptr<PixelBuffer> image;
};

template <std::size_t index>
class StyleOutput final : public ModelOutput<StyleContract<index>> {
 public:
  using ModelOutput<StyleContract<index>>::ModelOutput;
  std::shared_ptr<PixelBuffer> stylizedImage() const { return this->outputImage(); }
};

template <std::size_t index>
using StyleModel = ModelWrapper<StyleContract<index>, StyleInput<index>, StyleOutput<index>>;

// Each look's model under the look's name, with `NameInput` and `NameOutput`; a name in both tabs
// names the same types twice, which C++ allows.
#define DRAWLUME_STYLE_MODEL_TYPES(Name, ...)                      \
  using Name = StyleModel<styleModelIndex(#Name)>;                 \
  using Name##Input = StyleInput<styleModelIndex(#Name)>;          \
  using Name##Output = StyleOutput<styleModelIndex(#Name)>;
DRAWLUME_SKETCH_LOOKS(DRAWLUME_STYLE_MODEL_TYPES)
DRAWLUME_COLOR_LOOKS(DRAWLUME_STYLE_MODEL_TYPES)
#undef DRAWLUME_STYLE_MODEL_TYPES

// The enhancement model run after every style: input field `input`, output `activation_out`.
struct enhanceContract {
  static constexpr std::string_view modelName = kEnhanceModelName;
  static constexpr std::string_view inputFeature = kEnhanceInputFeature;
  static constexpr std::string_view outputFeature = kEnhanceOutputFeature;
};

class enhanceInput final : public ml::FeatureProvider {
 public:
  explicit enhanceInput(std::shared_ptr<PixelBuffer> buffer) : input(std::move(buffer)) {}
  std::set<std::string> featureNames() const override {
    return {std::string(kEnhanceInputFeature)};
  }
  std::optional<ml::FeatureValue> featureValueForName(std::string_view name) const override {
    return inputFeatureValue(name, kEnhanceInputFeature, input);
  }
  std::shared_ptr<PixelBuffer> input;
};

class enhanceOutput final : public ModelOutput<enhanceContract> {
 public:
  using ModelOutput::ModelOutput;
  std::shared_ptr<PixelBuffer> activation_out() const { return outputImage(); }
};

using enhance = ModelWrapper<enhanceContract, enhanceInput, enhanceOutput>;

}  // namespace drawlume
