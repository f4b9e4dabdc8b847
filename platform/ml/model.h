#pragma once

#include <expected>
#include <filesystem>
#include <memory>

#include <opencv2/dnn.hpp>

#include "platform/ml/feature.h"
#include "platform/ml/model_description.h"
#include "platform/ml/model_error.h"

namespace drawlume::ml {

// The largest image side a model may take. Larger declared inputs would cost gigabytes in the
// runtime before it gave up, and no look needs them.
inline constexpr int kMaxInputSide = 8192;

// How a model is run. Nothing is configurable yet; one default configuration serves a whole run.
struct ModelConfiguration {};

// Options of one prediction; the defaults are all there is.
struct PredictionOptions {};

// A loaded model bundle: `model.onnx` run by OpenCV DNN, described by `metadata.json`.
// Image features are RGB tensors (1, 3, H, W) with values 0 … 255, fed from and returned as
// A R G B pixel buffers.
class Model {
 public:
  // Errors for a missing folder, missing, oversized or corrupt files, inputs larger than
  // kMaxInputSide, and a network whose declared inputs or outputs differ from the metadata.
  static std::expected<Model, ModelError> load(const std::filesystem::path& bundle,
                                               const ModelConfiguration& configuration);

  const ModelDescription& description() const { return description_; }

  // Feeds every declared input from `input`, runs the network once and returns every declared
  // output as a new pixel buffer. Sizes are checked before running.
  std::expected<std::unique_ptr<FeatureProvider>, ModelError> prediction(
      const FeatureProvider& input, const PredictionOptions& options) const;

 private:
  Model(ModelDescription description, cv::dnn::Net net);

  ModelDescription description_;
  // Running a network mutates its internal buffers; a model belongs to one run on one thread.
  mutable cv::dnn::Net net_;
};

}  // namespace drawlume::ml
