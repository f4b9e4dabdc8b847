#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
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

// The text of a metadata.json, read within the size and nesting bundle files are held to.
std::expected<std::string, ModelError> readMetadataText(const std::filesystem::path& metadataFile);

// Reads metadata.json within the size and nesting bundle files are held to.
std::expected<ModelDescription, ModelError> readModelDescription(
    const std::filesystem::path& metadataFile);

// The inputs and outputs the network file itself declares (initialisers are not inputs).
struct GraphSignature {
  std::vector<FeatureDescription> inputs;
  std::vector<FeatureDescription> outputs;
};

// From the bytes of a network file; `where` names the file in errors.
std::expected<GraphSignature, ModelError> readGraphSignature(std::string_view network,
                                                             const std::string& where);

}  // namespace drawlume::ml
