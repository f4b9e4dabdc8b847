#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include <onnx/onnx_pb.h>

#include "models/kit/graph_builder.h"

namespace drawlume::modelkit {

// One named input or output of a bundle as metadata.json lists it.
struct Feature {
  std::string name;
  Shape shape{};
};

// The contents of metadata.json. `name` is also the bundle's folder stem.
struct Metadata {
  std::string name;
  std::string description;
  std::string version = "1";
  std::string license;
  std::vector<Feature> inputs;
  std::vector<Feature> outputs;
};

// metadata.json text: keys in a fixed order, two-space indentation, a trailing newline.
std::string metadataJson(const Metadata& metadata);

// Serialises a model to bytes in a deterministic field order; equal models give equal bytes. Fails
// when the network cannot be encoded (beyond protobuf's 2 GB message limit, say).
std::expected<std::string, std::string> serializeModel(const onnx::ModelProto& model);

// Writes `<dir>/<metadata.name>.mlmodelc/` holding `model.onnx` and `metadata.json`, creating the
// folders as needed and replacing a bundle already there. Both files are written into a staging
// folder beside the bundle, which then takes the bundle's place in one rename, so a full disk or a
// crash leaves the old bundle whole and never a network that does not match its metadata. The model is written as given, so tests can
// build bundles that are deliberately inconsistent with their metadata. Returns the bundle folder,
// or a message naming the file that could not be written.
std::expected<std::filesystem::path, std::string> writeBundle(const std::filesystem::path& dir,
                                                              const onnx::ModelProto& model,
                                                              const Metadata& metadata);

}  // namespace drawlume::modelkit
