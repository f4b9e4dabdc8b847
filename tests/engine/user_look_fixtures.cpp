/*
 * Builds small ONNX graphs in memory and writes each one to disk, either as a bare .onnx file or
 * inside a .mlmodelc folder. One switch picks the recipe: it assembles a graph with GraphBuilder,
 * in some cases edits the finished protobuf by hand, and passes it to the bare or the bundle
 * writer. The bundle writer goes through the bare one, so serialising happens in a single place. A
 * failure to serialise or write is thrown, which ends the calling test before it reads a fixture
 * that is not there.
 */
#include "tests/engine/user_look_fixtures.h"

#include <fstream>
#include <stdexcept>

#include "models/kit/bundle.h"
#include "models/kit/graph_builder.h"

namespace drawlume::testing {

namespace {

using modelkit::GraphBuilder;
using modelkit::Shape;

// Replaces whatever the file held. Binary mode matters because serialised networks pass through
// here too, and newline translation would corrupt them.
void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << text;
  // A stream that failed to open ignores the insertion and stays failed, so this check also
  // catches a missing parent folder.
  if (!stream) throw std::runtime_error("cannot write " + file.string());
}

std::filesystem::path writeBare(const std::filesystem::path& folder, const std::string& name,
                                const onnx::ModelProto& model) {
  const auto bytes = modelkit::serializeModel(model);
  if (!bytes) throw std::runtime_error(bytes.error());
  // Opening a stream does not create missing parents. Folders that already exist are left as they
  // are, so several fixtures can share one.
  std::filesystem::create_directories(folder);
  const auto file = folder / (name + ".onnx");
  writeText(file, *bytes);
  return file;
}

// A bundle folder with the network and, unless empty, metadata.json.
std::filesystem::path writeBundle(const std::filesystem::path& folder, const std::string& name,
                                  const onnx::ModelProto& model, const std::string& metadata) {
  const auto bundle = folder / (name + ".mlmodelc");
  std::filesystem::create_directories(bundle);
  // The fixed name gives model.onnx, which the Missing case later deletes by that name.
  writeBare(bundle, "model", model);
  if (!metadata.empty()) writeText(bundle / "metadata.json", metadata);
  return bundle;
}

// Maps each value v to top − v, so top has to be the upper end of the network's value range: with
// 255, 200 becomes 55; with 1, 0.25 becomes 0.75.
onnx::ModelProto inverting(const std::string& input, const std::string& output, Shape shape,
                           float top) {
  GraphBuilder builder("fixture");
  const auto x = builder.input(input, shape);
  builder.output(builder.affine(x, -1.0f, top), output);
  return builder.model("fixture");
}

// Leaves the height and width of the graph's inputs and outputs open.
void openSizes(onnx::ModelProto& model) {
  // Shapes recorded for inner values would still state the fixed sizes and contradict the open
  // ones set below.
  model.mutable_graph()->clear_value_info();
  for (auto* values : {model.mutable_graph()->mutable_input(), model.mutable_graph()->mutable_output()}) {
    for (auto& value : *values) {
      auto* shape = value.mutable_type()->mutable_tensor_type()->mutable_shape();
      // A dimension holds either a number or a name, so setting the name drops the number. Axes 2
      // and 3 are height and width in NCHW; batch and channels keep their 1 and 3. Using the same
      // two names at both ends says that the output is as large as the input.
      shape->mutable_dim(2)->set_dim_param("height");
      shape->mutable_dim(3)->set_dim_param("width");
    }
  }
}

// Output axis i takes input axis permutation[i]: {0, 3, 1, 2} turns 1×128×128×3 into 1×3×128×128.
// The node is named after its output, which has to be unique within a graph anyway.
onnx::NodeProto transpose(const std::string& from, const std::string& to,
                          std::initializer_list<std::int64_t> permutation) {
  onnx::NodeProto node;
  node.set_op_type("Transpose");
  node.set_name(to);
  node.add_input(from);
  node.add_output(to);
  auto* perm = node.add_attribute();
  perm->set_name("perm");
  perm->set_type(onnx::AttributeProto::INTS);
  for (const auto axis : permutation) perm->add_ints(axis);
  return node;
}

// An NCHW network of `side` turned into one that takes and gives N H W C tensors.
onnx::ModelProto nhwc(onnx::ModelProto model, int side) {
  auto* graph = model.mutable_graph();
  // Both names are copied before the ends are replaced, because the inner nodes still refer to
  // them and the two transposes must connect to them.
  const std::string inner = graph->input(0).name();
  const std::string innerOut = graph->output(0).name();
  *graph->mutable_input(0) = modelkit::floatValueInfo("pixels", {1, side, side, 3});
  *graph->mutable_output(0) = modelkit::floatValueInfo("picture", {1, side, side, 3});
  onnx::GraphProto rebuilt = *graph;
  // The copy keeps the constants and the new ends; only the nodes are listed afresh. ONNX wants a
  // node to come after those that feed it, so the first transpose has to precede the old nodes and
  // the second has to follow them.
  rebuilt.clear_node();
  *rebuilt.add_node() = transpose("pixels", inner, {0, 3, 1, 2});
  for (const auto& node : graph->node()) *rebuilt.add_node() = node;
  *rebuilt.add_node() = transpose(innerOut, "picture", {0, 2, 3, 1});
  *graph = std::move(rebuilt);
  return model;
}

std::filesystem::path write(const std::filesystem::path& folder, const std::string& name,
                            UserNetwork network) {
  switch (network) {
    case UserNetwork::ZooStyle:
      return writeBare(folder, name, inverting("input1", "output1", {1, 3, 224, 224}, 255.0f));
    case UserNetwork::AnySizeUnit: {
      // The 64s only fill the shape until openSizes replaces them.
      auto model = inverting("image", "stylised", {1, 3, 64, 64}, 1.0f);
      openSizes(model);
      return writeBundle(folder, name, model,
                         "{\n  \"title\": \"Negative, any size\",\n  \"kind\": \"sketch\",\n"
                         "  \"range\": \"0-1\"\n}\n");
    }
    case UserNetwork::NhwcBgr: {
      GraphBuilder builder("fixture");
      const auto x = builder.input("x", {1, 3, 128, 128});
      // One factor per channel. The metadata declares BGR, so channel 0 is blue: a pixel (40, 90,
      // 200) in that order comes out as (40, 0, 0).
      const float keep[] = {1, 0, 0};
      const float none[] = {0, 0, 0};
      builder.output(builder.affine(x, keep, none), "y");
      return writeBundle(folder, name, nhwc(builder.model("fixture"), 128),
                         "{\n  \"title\": \"Blue only\",\n  \"channels\": \"BGR\"\n}\n");
    }
    case UserNetwork::TwoImages: {
      GraphBuilder builder("fixture");
      const auto a = builder.input("content", {1, 3, 64, 64});
      const auto b = builder.input("style", {1, 3, 64, 64});
      builder.output(builder.add(a, b), "mixed");
      return writeBare(folder, name, builder.model("fixture"));
    }
    case UserNetwork::NotImage: {
      GraphBuilder builder("fixture");
      const auto x = builder.input("image", {1, 3, 64, 64});
      // A 1×1 kernel with three inputs and one output averages the channels, so (30, 60, 90)
      // becomes the single value 60.
      builder.output(builder.conv(x, {1, 3, 1, 1, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, {}}), "grey");
      return writeBare(folder, name, builder.model("fixture"));
    }
    case UserNetwork::Damaged: {
      const auto file = writeBare(folder, name, inverting("a", "b", {1, 3, 64, 64}, 255.0f));
      // The valid network was written only to get the folder and path; this truncates it, so none
      // of it remains.
      writeText(file, "this is not a network \x01\x02\x03");
      return file;
    }
    case UserNetwork::Missing: {
      const auto bundle = writeBundle(folder, name, inverting("a", "b", {1, 3, 64, 64}, 255.0f),
                                      "{\"title\": \"Gone\"}\n");
      // What is left is a bundle folder with readable metadata and no network.
      std::filesystem::remove(bundle / "model.onnx");
      return bundle;
    }
    case UserNetwork::ExternalData: {
      GraphBuilder builder("fixture");
      const auto x = builder.input("image", {1, 3, 64, 64});
      // These numbers change nothing in the picture. The step is here for its constants, since the
      // edit below needs an initializer at index 0.
      const float scale[] = {1, 1, 1};
      const float shift[] = {0, 0, 0};
      builder.output(builder.affine(x, scale, shift), "out");
      auto model = builder.model("fixture");
      auto* tensor = model.mutable_graph()->mutable_initializer(0);
      // The numbers may sit in either field, so both are emptied before the tensor is pointed at
      // weights.bin, which is not written.
      tensor->clear_raw_data();
      tensor->clear_float_data();
      tensor->set_data_location(onnx::TensorProto::EXTERNAL);
      auto* location = tensor->add_external_data();
      location->set_key("location");
      location->set_value("weights.bin");
      return writeBare(folder, name, model);
    }
    case UserNetwork::TooLarge:
      // The size is only declared in the graph; no picture of 9000 × 9000 is allocated here.
      return writeBare(folder, name, inverting("image", "out", {1, 3, 9000, 9000}, 255.0f));
    case UserNetwork::FailsToRun: {
      auto model = inverting("image", "out", {1, 3, 64, 64}, 255.0f);
      // A valid operator the runtime does not import, last.
      auto* graph = model.mutable_graph();
      auto* last = graph->mutable_node(graph->node_size() - 1);
      // The graph's declared output keeps the name "out", so the added node has to produce it and
      // the former last node hands over under a new name.
      last->set_output(0, "before");
      auto* hardmax = graph->add_node();
      hardmax->set_op_type("Hardmax");
      hardmax->set_name("hardmax");
      hardmax->add_input("before");
      hardmax->add_output("out");
      return writeBare(folder, name, model);
    }
  }
  // Reached only by a value outside the enumeration, since each listed case returns.
  throw std::invalid_argument("unknown fixture network");
}

}  // namespace

// Writing the same name and form again overwrites the earlier fixture, but a bare file and a
// bundle of one name can stand side by side in a folder.
std::filesystem::path writeUserNetwork(const std::filesystem::path& folder, const std::string& name,
                                       UserNetwork network) {
  return write(folder, name, network);
}

}  // namespace drawlume::testing
