/*
 * Wraps pixel buffers as feature values and serves them by name from a map that is set at
 * construction and not changed afterwards.
 */
#include "platform/ml/feature.h"

namespace drawlume::ml {

FeatureValue FeatureValue::featureValueWithPixelBuffer(std::shared_ptr<PixelBuffer> buffer) {
  return FeatureValue(std::move(buffer));
}

DictionaryFeatureProvider::DictionaryFeatureProvider(
    std::map<std::string, FeatureValue, std::less<>> features)
    : features_(std::move(features)) {}

std::set<std::string> DictionaryFeatureProvider::featureNames() const {
  std::set<std::string> names;
  for (const auto& [name, value] : features_) names.insert(name);
  return names;
}

std::optional<FeatureValue> DictionaryFeatureProvider::featureValueForName(
    std::string_view name) const {
  // The map's transparent std::less<> comparator takes the string_view as it is, so no temporary
  // string is built.
  const auto found = features_.find(name);
  if (found == features_.end()) return std::nullopt;
  return found->second;
}

}  // namespace drawlume::ml
