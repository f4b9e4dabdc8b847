// Loads a model bundle the way the app does (locate `<Name>.mlmodelc`, read metadata.json and
// model.onnx, check that they agree) from fuzzed files, and runs one prediction when the declared
// input is small.
//
// Input: metadata.json, then the separator below, then model.onnx. Without the separator the whole
// input is metadata.json and the bundle has no network file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <opencv2/core/utils/logger.hpp>

#include "engine/model_wrappers.h"
#include "tests/support/temporary_folder.h"

namespace {

constexpr std::string_view kSeparator = "\n--model.onnx--\n";
// Largest input, in pixels, worth a prediction: enough to run every operator, small enough that the
// run stays fast.
constexpr int kMaxPredictionPixels = 64 * 64;

// One folder for the whole run, removed at exit.
const drawlume::testing::TemporaryFolder& bundleFolder() {
  static const drawlume::testing::TemporaryFolder folder;
  return folder;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                static_cast<long>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto separator = input.find(kSeparator);
  const auto bundle = bundleFolder() / "Fuzzed.mlmodelc";
  std::filesystem::create_directory(bundle);
  writeFile(bundle / "metadata.json", input.substr(0, separator));
  if (separator == std::string_view::npos) {
    std::filesystem::remove(bundle / "model.onnx");
  } else {
    writeFile(bundle / "model.onnx", input.substr(separator + kSeparator.size()));
  }

  const auto model = drawlume::loadModelBundle("Fuzzed", "image", "stylizedImage", {},
                                               drawlume::ml::BundleLocator({bundleFolder().path()}));
  if (!model) return 0;
  const auto& shape = model->description().inputs.front().shape;
  if (static_cast<long>(shape[2]) * shape[3] > kMaxPredictionPixels) return 0;
  const auto buffer = drawlume::PixelBuffer::create(shape[3], shape[2],
                                                    drawlume::PixelFormat::ARGB32);
  if (!buffer) return 0;
  const drawlume::ml::DictionaryFeatureProvider features(
      {{"image", drawlume::ml::FeatureValue::featureValueWithPixelBuffer(buffer)}});
  (void)model->prediction(features, {});
  return 0;
}
