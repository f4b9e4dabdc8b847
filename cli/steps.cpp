/*
 * Turns decoding, metadata reading, look rendering and encoding into steps that mostly hand a
 * failure back as a reason the caller can print. A command checks its output path first, then
 * reads a picture, draws and mixes a look, and writes the result with its metadata. An existing
 * output can be caught twice, by the early check and by the codec, with the same message.
 */
#include "cli/steps.h"

#include <iostream>
#include <string_view>
#include <system_error>

#include "cli/failures.h"
#include "cli/render.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/photo_metadata.h"
#include "platform/imaging/printable_name.h"

namespace drawlume::cli {

namespace {

constexpr const char* kExists = "already exists (use --force to replace it)";
// The codec's reason when ExistingFile::Keep finds a file at the target.
constexpr std::string_view kCodecExists = "already exists";

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Compares the files themselves, so photo.jpg and ./photo.jpg match. An error, as when neither
  // path exists, counts as not the same.
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

std::string errorLine(const std::filesystem::path& file, const std::string& reason) {
  return "drawlume-cli: " + printableName(file.native()) + ": " + reason;
}

void reportError(const std::filesystem::path& file, const std::string& reason) {
  std::cerr << errorLine(file, reason) << '\n';
}

std::expected<void, std::string> checkOutput(const std::filesystem::path& output,
                                             const std::vector<std::filesystem::path>& inputs,
                                             bool force) {
  for (const auto& input : inputs) {
    // Runs before `force` is looked at, so --force does not let a result replace an input.
    if (sameFile(output, input)) return std::unexpected(std::string("would overwrite an input"));
  }
  std::error_code error;
  if (!force && std::filesystem::exists(output, error))
    return std::unexpected(std::string(kExists));
  return {};
}

std::expected<void, std::string> writeResult(const Image& image,
                                             const std::filesystem::path& output, int quality,
                                             bool force, const CarriedMetadata& carried) {
  auto written = withoutExceptions([&] {
    return encodeImageFile(image, output, quality,
                           force ? ExistingFile::Replace : ExistingFile::Keep, carried);
  });
  // Matched by text, so kCodecExists must equal the codec's wording exactly; otherwise the user
  // gets the codec's reason without the hint about --force.
  if (!written && !force && written.error() == kCodecExists) {
    return std::unexpected(std::string(kExists));
  }
  return written;
}

std::expected<ImagePtr, std::string> readPicture(const std::filesystem::path& input) {
  return withoutExceptions([&] { return decodeImageFile(input); });
}

CarriedMetadata metadataOf(const std::filesystem::path& input, bool strip) {
  // Returns before the metadata is read, so no message about it appears when it is to be stripped.
  if (strip) return {};
  auto metadata = readPhotoMetadata(input);
  if (!metadata) {
    reportError(input, metadata.error() + "; the results are written without it");
    return {};
  }
  return {.metadata = *metadata, .kept = MetadataKept::All};
}

std::expected<ImagePtr, std::string> applyLook(const Look& look, const ImagePtr& photo,
                                               DetailLevel detail, const LookMix& mix,
                                               const ml::BundleLocator& locator) {
  auto result = withoutExceptions([&] { return renderLook(look, photo, locator, detail); });
  // The mix's outcome replaces the drawing's, error included, so the next line names the look for
  // either failure.
  if (result) result = applyLookMix(photo, *result, mix);
  if (!result) return std::unexpected(describeLook(look) + ": " + result.error());
  return result;
}

}  // namespace drawlume::cli
