#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ml/model_error.h"

namespace drawlume::ml {

// One image input or output: its feature name and tensor shape (N, C, H, W).
struct FeatureDescription {
  std::string name;
  std::vector<int> shape;
  friend bool operator==(const FeatureDescription&, const FeatureDescription&) = default;
};

// What a bundle's metadata.json says about its model.
struct ModelDescription {
  std::string name;
  std::string description;
  std::vector<FeatureDescription> inputs;
  std::vector<FeatureDescription> outputs;
};

std::expected<ModelDescription, ModelError> readModelDescription(
    const std::filesystem::path& metadataFile);

// The inputs and outputs the network file itself declares (initialisers are not inputs).
struct GraphSignature {
  std::vector<FeatureDescription> inputs;
  std::vector<FeatureDescription> outputs;
};

std::expected<GraphSignature, ModelError> readGraphSignature(const std::filesystem::path& onnxFile);

}  // namespace drawlume::ml
