#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/temporary_folder.h"

namespace drawlume::testing {

// Small model bundles standing in for the real looks, written into a folder of the test's own.
// Each writes `<folder>/<name>.mlmodelc`.

// A style model that inverts colours: out = 255 − in, `side` × `side`.
void writeInvertingStyle(const std::filesystem::path& folder, const std::string& name,
                         int side = 512);
// An enhancement model that enlarges 256 × 256 four times (nearest neighbour).
void writeEnlargingEnhance(const std::filesystem::path& folder);
// A bundle whose model.onnx is not a network at all.
void writeCorruptBundle(const std::filesystem::path& folder, const std::string& name);
// A consistent bundle that only takes 300 × 300 input, so predicting on the runner's input fails.
void writeWrongSizeBundle(const std::filesystem::path& folder, const std::string& name,
                          const std::string& inputName, const std::string& outputName);
// A consistent bundle whose network gives one channel instead of three: it loads and runs, but its
// output is no image.
void writeOneChannelBundle(const std::filesystem::path& folder, const std::string& name,
                           const std::string& inputName, const std::string& outputName,
                           int side);
// A network whose input is called `graphInput` while its metadata promises `metadataInput`.
void writeMismatchedBundle(const std::filesystem::path& folder, const std::string& name,
                           const std::string& graphInput, const std::string& metadataInput);
// A bundle without model.onnx.
void writeBundleWithoutNetwork(const std::filesystem::path& folder, const std::string& name);
// Replaces `file` of the bundle `<folder>/<name>.mlmodelc` with one of `size` bytes that starts
// with `head`; the rest is a hole that reads as zeros and takes no room on the disk.
void replaceBundleFile(const std::filesystem::path& folder, const std::string& name,
                       const std::string& file, std::string_view head, std::uint64_t size);
// Replaces `file` of the bundle with a named pipe that nothing ever writes to.
void replaceBundleFileWithPipe(const std::filesystem::path& folder, const std::string& name,
                               const std::string& file);
// The bundle kept in tests/fixtures/bundles/<fixture>, installed under the model name `name`.
void copyFixtureBundle(const std::filesystem::path& folder, const std::string& fixture,
                       const std::string& name);

}  // namespace drawlume::testing
