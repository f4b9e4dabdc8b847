#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ml/model_error.h"

namespace drawlume::ml {

// The largest metadata.json and model.onnx a bundle may hold. Bundles in the user's styles folder
// come from anywhere, so their files are measured before a byte of them is read.
inline constexpr std::uint64_t kMaxMetadataBytes = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kMaxNetworkBytes = std::uint64_t{1} << 30;

// Looks at an open file of `size` bytes before it is read; otherwise the reason to refuse it, which
// follows the file's name ("is not a valid network file: …").
using BundleFileCheck = std::function<std::expected<void, std::string>(int fd, std::uint64_t size)>;

// The whole of one bundle file. It is opened without waiting, so that a pipe or device put in its
// place cannot block the program, and must be a regular file of at most `maxBytes`; `check` then
// sees it before it is read. Errors name the file: "missing <file>", "<file> is not a regular
// file", "<file> is larger than 1 MiB", "<file> <check's reason>".
std::expected<std::string, ModelError> readBundleFile(const std::filesystem::path& file,
                                                      std::uint64_t maxBytes,
                                                      const BundleFileCheck& check = {});

}  // namespace drawlume::ml
