/*
 * Reads what a bundle's metadata says about its model and what the network file itself declares,
 * both as lists of FeatureDescription so that they can be compared directly. Metadata text passes
 * the size and nesting limits before OpenCV's JSON reader sees it. Network bytes are parsed and
 * validated before names and shapes are taken from the graph.
 */
#include "platform/ml/model_description.h"

#include <set>
#include <string_view>

#include <onnx/onnx_pb.h>
#include <opencv2/core.hpp>

#include "platform/ml/bundle_file.h"
#include "platform/ml/network_validation.h"

namespace drawlume::ml {

namespace {

// Metadata is three levels deep; the JSON reader recurses once per level, so a file of nothing
// but brackets would exhaust the stack long before it exhausted the size limit.
constexpr int kMaxMetadataNesting = 16;

// Counts open brackets and braces in a single pass without recursion, so the check itself uses no
// stack per level. With a limit of 16, the sixteenth nested opening passes and the seventeenth
// returns false at once.
bool nestsWithin(std::string_view json, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : json) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// A missing list gives an empty node, which loops zero times and returns no features;
// readModelDescription then refuses the empty list.
std::vector<FeatureDescription> readFeatures(const cv::FileNode& list) {
  std::vector<FeatureDescription> features;
  for (const auto& node : list) {
    FeatureDescription feature;
    feature.name = static_cast<std::string>(node["name"]);
    for (const auto& dimension : node["shape"]) feature.shape.push_back(static_cast<int>(dimension));
    features.push_back(std::move(feature));
  }
  return features;
}

FeatureDescription describe(const onnx::ValueInfoProto& value) {
  FeatureDescription feature{value.name(), {}};
  for (const auto& dimension : value.type().tensor_type().shape().dim()) {
    // A symbolic or absent size becomes -1, keeping the dimension's place in the shape: a batch of
    // unnamed size before 3×512×512 reads as -1, 3, 512, 512.
    feature.shape.push_back(dimension.has_dim_value() ? static_cast<int>(dimension.dim_value())
                                                      : -1);
  }
  return feature;
}

}  // namespace

std::expected<std::string, ModelError> readMetadataText(const std::filesystem::path& metadataFile) {
  auto text = readBundleFile(metadataFile, kMaxMetadataBytes);
  if (!text) return text;
  if (!nestsWithin(*text, kMaxMetadataNesting)) {
    return std::unexpected(ModelError{metadataFile.string() + " nests deeper than " +
                                      std::to_string(kMaxMetadataNesting) + " levels"});
  }
  return text;
}

std::expected<ModelDescription, ModelError> readModelDescription(
    const std::filesystem::path& metadataFile) {
  const std::string where = metadataFile.string();
  // The text must outlive the storage below, which is opened on this string in memory rather than
  // on the file.
  const auto text = readMetadataText(metadataFile);
  if (!text) return std::unexpected(text.error());
  try {
    cv::FileStorage storage(*text, cv::FileStorage::READ | cv::FileStorage::MEMORY |
                                       cv::FileStorage::FORMAT_JSON);
    if (!storage.isOpened()) return std::unexpected(ModelError{"cannot read " + where});
    ModelDescription description;
    description.name = static_cast<std::string>(storage["name"]);
    description.description = static_cast<std::string>(storage["description"]);
    description.inputs = readFeatures(storage["inputs"]);
    description.outputs = readFeatures(storage["outputs"]);
    // A model needs at least one of each, as prediction feeds every listed input and returns every
    // listed output.
    if (description.inputs.empty() || description.outputs.empty()) {
      return std::unexpected(ModelError{where + " lists no inputs or no outputs"});
    }
    return description;
  } catch (const cv::Exception&) {
    return std::unexpected(ModelError{where + " is not valid model metadata"});
  }
}

std::expected<GraphSignature, ModelError> readGraphSignature(std::string_view network,
                                                             const std::string& where) {
  onnx::ModelProto model;
  if (!model.ParseFromArray(network.data(), static_cast<int>(network.size())) ||
      !model.has_graph()) {
    return std::unexpected(ModelError{where + " is not a valid network file"});
  }
  // Validation comes before anything is taken from the graph, so the signature is built from a
  // network that has passed.
  if (auto valid = validateNetwork(model); !valid) {
    return std::unexpected(ModelError{where + " is not a valid network: " + valid.error()});
  }
  // ONNX graphs may list their constant weights among the inputs as well. Those names are
  // collected first and left out below, or a network with an image and two such weights would seem
  // to take three inputs.
  std::set<std::string> initialisers;
  for (const auto& tensor : model.graph().initializer()) initialisers.insert(tensor.name());
  GraphSignature signature;
  for (const auto& input : model.graph().input()) {
    if (!initialisers.contains(input.name())) signature.inputs.push_back(describe(input));
  }
  for (const auto& output : model.graph().output()) signature.outputs.push_back(describe(output));
  return signature;
}

}  // namespace drawlume::ml
