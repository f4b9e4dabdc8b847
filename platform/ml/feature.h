#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/imaging/pixel_buffer.h"

namespace drawlume::ml {

// A value handed to or returned by a model. Models here take and give images only.
class FeatureValue {
 public:
  static FeatureValue featureValueWithPixelBuffer(std::shared_ptr<PixelBuffer> buffer);
  const std::shared_ptr<PixelBuffer>& imageBufferValue() const { return buffer_; }

 private:
  explicit FeatureValue(std::shared_ptr<PixelBuffer> buffer) : buffer_(std::move(buffer)) {}
  std::shared_ptr<PixelBuffer> buffer_;
};

// Anything that can answer "which features do you have" and "give me the one named so".
class FeatureProvider {
 public:
  virtual ~FeatureProvider() = default;
  virtual std::set<std::string> featureNames() const = 0;
  // None for a name this provider does not have (matched exactly, letter case included).
  virtual std::optional<FeatureValue> featureValueForName(std::string_view name) const = 0;
};

// Features held by name; what a prediction returns.
class DictionaryFeatureProvider final : public FeatureProvider {
 public:
  explicit DictionaryFeatureProvider(std::map<std::string, FeatureValue, std::less<>> features);
  std::set<std::string> featureNames() const override;
  std::optional<FeatureValue> featureValueForName(std::string_view name) const override;

 private:
  std::map<std::string, FeatureValue, std::less<>> features_;
};

}  // namespace drawlume::ml
