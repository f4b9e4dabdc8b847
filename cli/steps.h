#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/looks.h"
#include "engine/detail_level.h"
#include "filters/look_mix.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume::cli {

// The steps every command that writes pictures is made of. None throws: what escapes the work
// (running out of memory, above all) becomes the reason of the error.

// "drawlume-cli: <file>: <reason>" on standard error, the file name made printable.
void reportError(const std::filesystem::path& file, const std::string& reason);
// The same line without its end, for callers that write it themselves.
std::string errorLine(const std::filesystem::path& file, const std::string& reason);

// Refuses, before any work is done, to write over an input or over a file the user already has.
// Only a check: a file may still appear before the result is written, which writeResult handles.
std::expected<void, std::string> checkOutput(const std::filesystem::path& output,
                                             const std::vector<std::filesystem::path>& inputs,
                                             bool force);

// Publishes a finished picture. Without --force a file that is at `output` by then, however it got
// there, is kept and the write fails; the codec decides that in the same step as it publishes.
std::expected<void, std::string> writeResult(const Image& image,
                                             const std::filesystem::path& output, int quality,
                                             bool force, const CarriedMetadata& carried = {});

std::expected<ImagePtr, std::string> readPicture(const std::filesystem::path& input);

// The photo's metadata for its results, none with --strip-metadata. Metadata that cannot be read
// costs the results only that: one line says so and the work goes on.
CarriedMetadata metadataOf(const std::filesystem::path& input, bool strip);

// The look at `detail`, mixed with the photo as `mix` says, with its name in front of any reason
// it failed.
std::expected<ImagePtr, std::string> applyLook(const Look& look, const ImagePtr& photo,
                                               DetailLevel detail, const LookMix& mix,
                                               const ml::BundleLocator& locator);

}  // namespace drawlume::cli
