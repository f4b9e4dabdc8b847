#pragma once

#include <filesystem>

#include "platform/imaging/image.h"

namespace drawlume {

inline constexpr const char* kGradientOverlayFileName = "overlayedImage.jpg";

// Writes the gradient filter's picture over the photo's area as "overlayedImage.jpg" (JPEG at the
// highest quality) into `documentsFolder`, replacing the previous one in a single step. Reports on
// the console: "fileURL - <url>", then "Image saved successfully at <url>" or
// "Error saving image: <reason>". Nothing is written when the gradient cannot be made.
void exportGradientOverlay(const Image& photo, const std::filesystem::path& documentsFolder);

}  // namespace drawlume
