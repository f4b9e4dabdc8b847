#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace drawlume::testing {

// Style networks of the kinds people bring, made with the model kit and written into a styles
// folder of the test's own. What each does to a picture is simple enough to check by hand.
enum class UserNetwork {
  // A bare `.onnx`: 1×3×224×224 floats 0 … 255 RGB in, the same out, named input1 and output1;
  // inverts colours (255 − v).
  ZooStyle,
  // A bundle taking any size (NCHW, 0 … 1, declared in metadata.json); inverts colours (1 − v).
  AnySizeUnit,
  // A bundle of a 128 × 128 NHWC network that takes BGR (declared in metadata.json); keeps its
  // first channel, blue, and darkens the others to 0.
  NhwcBgr,
  // Refused: two picture inputs.
  TwoImages,
  // Refused: the output has one channel.
  NotImage,
  // Refused: model.onnx is not a network.
  Damaged,
  // Refused: the bundle has no model.onnx.
  Missing,
  // Refused: a constant keeps its numbers in another file.
  ExternalData,
  // Refused: takes 9000 × 9000 pixels.
  TooLarge,
  // Passes every check on its files, but the runtime cannot import it.
  FailsToRun,
};

// Writes the network into `folder` as `<name>.onnx` or `<name>.mlmodelc`; returns that path.
std::filesystem::path writeUserNetwork(const std::filesystem::path& folder, const std::string& name,
                                       UserNetwork network);

}  // namespace drawlume::testing
