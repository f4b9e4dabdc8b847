/*
 * Turns a model name into a loaded model whose declared features have been checked, so a
 * mismatched bundle fails at load and not at prediction. loadModelNamed picks the feature names
 * and leaves the work to loadModelBundle, which ModelWrapper::load also calls with its contract's
 * names. Failures come back as ModelError values. inputFeatureValue serves the input providers
 * when their features are looked up by name.
 */
#include "engine/model_wrappers.h"

namespace drawlume {

std::expected<ml::Model, ml::ModelError> loadModelBundle(std::string_view modelName,
                                                         std::string_view inputFeature,
                                                         std::string_view outputFeature,
                                                         const ml::ModelConfiguration& configuration,
                                                         const ml::BundleLocator& locator) {
  const std::string name(modelName);
  const auto bundle = locator.locate(modelName);
  if (!bundle) return std::unexpected(ml::ModelError{"no model bundle " + name + ".mlmodelc"});
  auto model = ml::Model::load(*bundle, configuration);
  if (!model) return model;
  const auto& description = model->description();
  // The wrappers' input providers answer to a single name, so a second input could not be filled:
  // a tile model, which takes `image` and `surround`, is refused here.
  if (description.inputs.size() != 1 || description.inputs.front().name != inputFeature) {
    return std::unexpected(ml::ModelError{bundle->string() + ": expected one input named " +
                                          std::string(inputFeature)});
  }
  // Extra outputs are allowed, since the result is read by name; an empty output list leaves this
  // false and is refused.
  bool hasOutput = false;
  for (const auto& output : description.outputs) hasOutput = hasOutput || output.name == outputFeature;
  if (!hasOutput) {
    return std::unexpected(ml::ModelError{bundle->string() + ": expected an output named " +
                                          std::string(outputFeature)});
  }
  return model;
}

std::expected<ml::Model, ml::ModelError> loadModelNamed(std::string_view modelName,
                                                        const ml::ModelConfiguration& configuration,
                                                        const ml::BundleLocator& locator) {
  if (modelName == kEnhanceModelName) {
    return loadModelBundle(modelName, kEnhanceInputFeature, kEnhanceOutputFeature, configuration,
                           locator);
  }
  // An index at or past the end of the list means the name is no style model's.
  if (styleModelIndex(modelName) < kStyleModelNames.size()) {
    return loadModelBundle(modelName, kStyleInputFeature, kStyleOutputFeature, configuration,
                           locator);
  }
  return std::unexpected(ml::ModelError{"no model named " + std::string(modelName)});
}

std::optional<ml::FeatureValue> inputFeatureValue(std::string_view requested,
                                                  std::string_view featureName,
                                                  const std::shared_ptr<PixelBuffer>& buffer) {
  if (requested != featureName) return std::nullopt;
  return ml::FeatureValue::featureValueWithPixelBuffer(buffer);
}

}  // namespace drawlume
