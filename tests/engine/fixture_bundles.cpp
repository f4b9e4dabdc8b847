/*
 * Writes small model bundles for the tests: networks whose output can be worked out by hand, and
 * bundles that are wrong in one chosen way. The usual path builds a graph, describes its ports in
 * metadata and stores both through one helper that throws on failure. The faulty ones either
 * describe or size the network differently, or start from a written bundle and change files inside
 * its .mlmodelc folder. The helpers that replace a file therefore need the bundle's folder to
 * exist first.
 */
#include "tests/engine/fixture_bundles.h"

#include <fstream>
#include <stdexcept>

#include <sys/stat.h>

#include "models/kit/bundle.h"
#include "models/kit/graph_builder.h"

namespace drawlume::testing {

namespace {

using modelkit::GraphBuilder;
using modelkit::Metadata;
using modelkit::Shape;

// Throws when nothing could be written, so a test stops at its set-up instead of failing later
// over a missing model.
void write(const std::filesystem::path& folder, const onnx::ModelProto& model,
           const Metadata& metadata) {
  if (!modelkit::writeBundle(folder, model, metadata)) {
    throw std::runtime_error("cannot write fixture bundle " + metadata.name);
  }
}

// A network `input → out` that inverts colours at the given size.
onnx::ModelProto invertingNetwork(const std::string& input, const std::string& output, Shape shape) {
  GraphBuilder builder("fixture");
  const auto x = builder.input(input, shape);
  // Computes 255 - x for each value, on colours from 0 to 255: 200 becomes 55. The port names come
  // from the caller, because the metadata has to repeat them.
  builder.output(builder.affine(x, -1.0f, 255.0f), output);
  return builder.model("fixture");
}

}  // namespace

void writeInvertingStyle(const std::filesystem::path& folder, const std::string& name, int side) {
  // Batch, channels, height, width. Input and output share this shape, since inverting changes no
  // size.
  const Shape shape{1, 3, side, side};
  write(folder, invertingNetwork("image", "stylizedImage", shape),
        {name, "inverts colours", "1", "test fixture", {{"image", shape}}, {{"stylizedImage", shape}}});
}

void writeEnlargingEnhance(const std::filesystem::path& folder) {
  const Shape in{1, 3, 256, 256};
  GraphBuilder builder("fixture");
  const auto x = builder.input("input", in);
  // Each pixel becomes a 4 × 4 block of the same value, so 256 grows to 1024 a side and flat
  // colours stay exact. The metadata takes the shape from the result, so the two cannot drift
  // apart.
  const auto big = builder.upsampleNearest(x, 4);
  builder.output(big, "activation_out");
  write(folder, builder.model("fixture"),
        {"enhance", "enlarges four times", "1", "test fixture", {{"input", in}},
         {{"activation_out", big.shape}}});
}

void writeCorruptBundle(const std::filesystem::path& folder, const std::string& name) {
  const Shape shape{1, 3, 512, 512};
  const auto bundle = *modelkit::writeBundle(
      folder, invertingNetwork("image", "stylizedImage", shape),
      {name, "corrupt", "1", "test fixture", {{"image", shape}}, {{"stylizedImage", shape}}});
  // Truncating removes the whole network first, so no valid bytes follow the text. The metadata
  // still describes a proper 512 model, so the fault shows only when the network itself is read.
  std::ofstream(bundle / "model.onnx", std::ios::binary | std::ios::trunc)
      << "this is not a network \x01\x02\x03";
}

void writeWrongSizeBundle(const std::filesystem::path& folder, const std::string& name,
                          const std::string& inputName, const std::string& outputName) {
  // Graph and metadata agree on 300, so the bundle is consistent in itself and differs only from
  // the size a caller expects.
  const Shape shape{1, 3, 300, 300};
  write(folder, invertingNetwork(inputName, outputName, shape),
        {name, "takes 300 × 300 only", "1", "test fixture", {{inputName, shape}},
         {{outputName, shape}}});
}

void writeOneChannelBundle(const std::filesystem::path& folder, const std::string& name,
                           const std::string& inputName, const std::string& outputName,
                           int side) {
  const Shape in{1, 3, side, side};
  GraphBuilder builder("fixture");
  const auto x = builder.input(inputName, in);
  // The mean of the three channels.
  const auto grey = builder.conv(x, {1, 3, 1, 1, {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, {}});
  builder.output(grey, outputName);
  // The described output is {1, 1, side, side}, as the graph really gives it; only a caller that
  // counts on three channels is let down.
  write(folder, builder.model("fixture"),
        {name, "gives one channel", "1", "test fixture", {{inputName, in}},
         {{outputName, grey.shape}}});
}

void writeMismatchedBundle(const std::filesystem::path& folder, const std::string& name,
                           const std::string& graphInput, const std::string& metadataInput) {
  const Shape shape{1, 3, 512, 512};
  // The graph and the metadata get separate input names, while the shapes and the output name
  // agree. Passing the same name twice gives a matching bundle.
  write(folder, invertingNetwork(graphInput, "stylizedImage", shape),
        {name, "mismatched", "1", "test fixture", {{metadataInput, shape}},
         {{"stylizedImage", shape}}});
}

void writeBundleWithoutNetwork(const std::filesystem::path& folder, const std::string& name) {
  writeInvertingStyle(folder, name);
  // Only the network goes; the folder and its metadata stay, so the bundle can still be found by
  // name.
  std::filesystem::remove(folder / (name + ".mlmodelc") / "model.onnx");
}

void replaceBundleFile(const std::filesystem::path& folder, const std::string& name,
                       const std::string& file, std::string_view head, std::uint64_t size) {
  const auto path = folder / (name + ".mlmodelc") / file;
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary).write(head.data(), static_cast<long>(head.size()));
  // Pads with zero bytes, or cuts the head when size is smaller: a head of 4 bytes and a size of
  // 10 leave six zeros. The temporary stream above has already closed, so its bytes are in the
  // file before the resize.
  std::filesystem::resize_file(path, size);
}

void replaceBundleFileWithPipe(const std::filesystem::path& folder, const std::string& name,
                               const std::string& file) {
  const auto path = folder / (name + ".mlmodelc") / file;
  std::filesystem::remove(path);
  // mkfifo fails if the path exists, hence the removal first. A plain open for reading would wait
  // on the pipe until a writer came.
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path.string());
}

void copyFixtureBundle(const std::filesystem::path& folder, const std::string& fixture,
                       const std::string& name) {
  const auto bundle = folder / (name + ".mlmodelc");
  std::filesystem::create_directories(bundle);
  // Without the recursive option this copies the files directly in the fixture folder but no
  // subfolders, and it throws if a file of the same name is already there.
  std::filesystem::copy(std::filesystem::path(DRAWLUME_BUNDLE_FIXTURES) / fixture, bundle);
}

}  // namespace drawlume::testing
