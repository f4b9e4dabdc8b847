/*
 * Loads a model bundle and runs its network on pixel buffers. Loading goes from cheap to costly:
 * folder, metadata, declared input sizes, network bytes, signature, and only then the OpenCV
 * import, so a mismatch is found before the network is built. Prediction turns each declared input
 * into a tensor, runs the network once and turns the results back into pixel buffers. The
 * description kept from loading drives both ends: its input shapes decide which images are
 * accepted, its output names which results are fetched. Failures come back as ModelError values.
 */
#include "platform/ml/model.h"

#include <new>
#include <string>

#include "platform/ml/bundle_file.h"
#include "platform/ml/tensor_conversion.h"
#include "platform/ml/wire_lengths.h"

namespace drawlume::ml {

namespace {

// Joins the dimensions in the order given, so {1, 3, 512, 256} gives "1×3×512×256". Callers that
// report pixel sizes pass the width first, although shapes hold the height first.
std::string shapeText(const std::vector<int>& shape) {
  std::string text;
  for (const int dimension : shape) {
    text += (text.empty() ? "" : "×") + std::to_string(dimension);
  }
  return text;
}

// The network must declare exactly the features its metadata promises.
std::expected<void, ModelError> checkSignature(const ModelDescription& description,
                                               const GraphSignature& graph,
                                               const std::string& where) {
  // Compares names, shapes and order together. A network dimension without a fixed value was read
  // as -1, so it cannot match the positive sizes that load has already required of the metadata.
  if (graph.inputs != description.inputs) {
    std::string declared;
    for (const auto& input : graph.inputs) {
      declared += (declared.empty() ? "" : ", ") + input.name + " " + shapeText(input.shape);
    }
    return std::unexpected(
        ModelError{where + ": network inputs (" + declared + ") do not match its metadata"});
  }
  // Outputs are matched by name only: their shapes and order may differ, and the network may have
  // further outputs, which prediction does not ask for.
  for (const auto& output : description.outputs) {
    bool found = false;
    for (const auto& declared : graph.outputs) found = found || declared.name == output.name;
    if (!found) {
      return std::unexpected(ModelError{where + ": network has no output named " + output.name});
    }
  }
  return {};
}

// Reads `networkFile`, checks it against the metadata of the bundle named `where` in errors, and
// imports it.
std::expected<cv::dnn::Net, ModelError> loadNetwork(const std::filesystem::path& networkFile,
                                                    const ModelDescription& description,
                                                    const std::string& where) {
  // The wire-length check is handed to the reader so that it judges the file by its descriptor.
  // The bytes read here serve both the signature check and the import, so both see the same
  // content.
  const auto network = readBundleFile(networkFile, kMaxNetworkBytes, checkWireLengths);
  if (!network) return std::unexpected(network.error());
  const auto graph = readGraphSignature(*network, networkFile.string());
  if (!graph) return std::unexpected(graph.error());
  if (auto checked = checkSignature(description, *graph, where); !checked) {
    return std::unexpected(checked.error());
  }
  // OpenCV reports import failures by throwing; they are turned into a ModelError here. A
  // std::bad_alloc is not a cv::Exception and passes on to the handler in load.
  try {
    cv::dnn::Net net = cv::dnn::readNetFromONNX(network->data(), network->size());
    if (net.empty()) return std::unexpected(ModelError{where + ": the network is empty"});
    return net;
  } catch (const cv::Exception& exception) {
    return std::unexpected(ModelError{where + ": the network cannot be loaded: " + exception.err});
  }
}

}  // namespace

Model::Model(ModelDescription description, cv::dnn::Net net)
    : description_(std::move(description)), net_(std::move(net)) {}

std::expected<Model, ModelError> Model::load(const std::filesystem::path& bundle,
                                             const ModelConfiguration&) {
  const std::string where = bundle.string();
  // With an error code, is_directory returns false instead of throwing, so a path that cannot be
  // examined is reported as not found.
  std::error_code error;
  if (!std::filesystem::is_directory(bundle, error)) {
    return std::unexpected(ModelError{"model bundle not found: " + where});
  }
  auto description = readModelDescription(bundle / "metadata.json");
  if (!description) return std::unexpected(description.error());
  // The network takes its sizes from here, so they are held to an image the runtime can take
  // before any of it is read or built.
  for (const auto& input : description->inputs) {
    // The dimension count is tested first because the later operands index the shape. A
    // 1×3×512×512 input passes; 1×1×512×512 is refused for its single channel.
    if (input.shape.size() != 4 || input.shape[0] != 1 || input.shape[1] != 3 ||
        input.shape[2] < 1 || input.shape[3] < 1) {
      return std::unexpected(
          ModelError{where + ": input " + input.name + " is not a 1×3×H×W image"});
    }
    // The limit itself is allowed: a side of 8192 passes and 8193 is refused.
    if (input.shape[2] > kMaxInputSide || input.shape[3] > kMaxInputSide) {
      return std::unexpected(ModelError{
          where + ": input " + input.name + " of " + shapeText({input.shape[3], input.shape[2]}) +
          " pixels is larger than " + shapeText({kMaxInputSide, kMaxInputSide})});
    }
  }
  // A network within the size limit may still be more than the memory left.
  try {
    auto net = loadNetwork(bundle / "model.onnx", *description, where);
    if (!net) return std::unexpected(net.error());
    return Model(std::move(*description), std::move(*net));
  } catch (const std::bad_alloc&) {
    return std::unexpected(ModelError{where + ": not enough memory to load the network"});
  }
}

std::expected<std::unique_ptr<FeatureProvider>, ModelError> Model::prediction(
    const FeatureProvider& input, const PredictionOptions&) const {
  std::vector<cv::Mat> blobs;
  // Walks the inputs in description order, so blobs[i] belongs to description_.inputs[i] when the
  // tensors are set below. Features the provider offers beyond these are ignored.
  for (const auto& feature : description_.inputs) {
    const auto value = input.featureValueForName(feature.name);
    // Covers both a name the provider does not know and a value holding a null buffer, since the
    // buffer is dereferenced next.
    if (!value || !value->imageBufferValue()) {
      return std::unexpected(ModelError{"no image given for input " + feature.name});
    }
    const PixelBuffer& buffer = *value->imageBufferValue();
    // The size must match exactly; nothing is scaled here. For a shape of 1×3×480×640 the buffer
    // must be 640 wide and 480 high.
    if (buffer.height() != feature.shape[2] || buffer.width() != feature.shape[3]) {
      return std::unexpected(ModelError{
          "input " + feature.name + " must be " + shapeText({feature.shape[3], feature.shape[2]}) +
          " pixels, got " + shapeText({buffer.width(), buffer.height()})});
    }
    auto blob = tensorFromPixelBuffer(*value->imageBufferValue());
    if (!blob) return std::unexpected(blob.error());
    blobs.push_back(std::move(*blob));
  }

  std::vector<cv::String> outputNames;
  for (const auto& feature : description_.outputs) outputNames.push_back(feature.name);
  std::vector<cv::Mat> results;
  try {
    for (std::size_t i = 0; i < blobs.size(); ++i) {
      net_.setInput(blobs[i], description_.inputs[i].name);
    }
    // Asking for the outputs by name fills the results in the order of outputNames, which is what
    // lets the loop below pair them by index.
    net_.forward(results, outputNames);
  } catch (const cv::Exception& exception) {
    return std::unexpected(ModelError{"prediction failed: " + exception.err});
  }

  std::map<std::string, FeatureValue, std::less<>> features;
  for (std::size_t i = 0; i < results.size(); ++i) {
    auto buffer = pixelBufferFromTensor(results[i]);
    if (!buffer) {
      // Conversion errors are worded as the end of a sentence, such as "has an unusable size", so
      // the output's name goes in front.
      return std::unexpected(ModelError{"output " + outputNames[i] + " " + buffer.error().message});
    }
    features.emplace(outputNames[i], FeatureValue::featureValueWithPixelBuffer(std::move(*buffer)));
  }
  return std::make_unique<DictionaryFeatureProvider>(std::move(features));
}

}  // namespace drawlume::ml
