#include "platform/ml/model_description.h"

#include <fstream>
#include <set>

#include <onnx/onnx_pb.h>
#include <opencv2/core.hpp>

#include "platform/ml/network_validation.h"

namespace drawlume::ml {

namespace {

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
    feature.shape.push_back(dimension.has_dim_value() ? static_cast<int>(dimension.dim_value())
                                                      : -1);
  }
  return feature;
}

}  // namespace

std::expected<ModelDescription, ModelError> readModelDescription(
    const std::filesystem::path& metadataFile) {
  const std::string where = metadataFile.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(metadataFile, error)) {
    return std::unexpected(ModelError{"missing " + where});
  }
  try {
    cv::FileStorage storage(where, cv::FileStorage::READ | cv::FileStorage::FORMAT_JSON);
    if (!storage.isOpened()) return std::unexpected(ModelError{"cannot read " + where});
    ModelDescription description;
    description.name = static_cast<std::string>(storage["name"]);
    description.description = static_cast<std::string>(storage["description"]);
    description.inputs = readFeatures(storage["inputs"]);
    description.outputs = readFeatures(storage["outputs"]);
    if (description.inputs.empty() || description.outputs.empty()) {
      return std::unexpected(ModelError{where + " lists no inputs or no outputs"});
    }
    return description;
  } catch (const cv::Exception&) {
    return std::unexpected(ModelError{where + " is not valid model metadata"});
  }
}

std::expected<GraphSignature, ModelError> readGraphSignature(const std::filesystem::path& onnxFile) {
  const std::string where = onnxFile.string();
  std::ifstream stream(onnxFile, std::ios::binary);
  if (!stream) return std::unexpected(ModelError{"missing " + where});
  onnx::ModelProto model;
  if (!model.ParseFromIstream(&stream) || !model.has_graph()) {
    return std::unexpected(ModelError{where + " is not a valid network file"});
  }
  if (auto valid = validateNetwork(model); !valid) {
    return std::unexpected(ModelError{where + " is not a valid network: " + valid.error()});
  }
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
