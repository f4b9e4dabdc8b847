#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include <QDateTime>
#include <QImage>

#include "platform/imaging/codec.h"
#include "platform/imaging/image.h"

namespace drawlume::ui {

inline constexpr int kSavedJpegQuality = 95;

// True when some pixel of the picture is not fully opaque.
bool hasTransparency(const Image& image);

// ".png" for a picture with transparency, ".jpg" otherwise.
std::string pictureExtension(const Image& image);

// Writes `image` at its full size with its pixels turned upright into a new file in `folder`
// named "<stem>-yyyyMMdd-HHmmss" after `time`, with "-2", "-3"… added when that name is taken:
// an existing file is never replaced, even one that appears while writing. JPEG at quality 95, PNG
// for a picture with transparency, with the photo's metadata that `carried` names. Written
// atomically. The path written, or why it failed.
std::expected<std::filesystem::path, std::string> writeNewPicture(
    const Image& image, const std::filesystem::path& folder, const std::string& stem,
    const QDateTime& time = QDateTime::currentDateTime(), const CarriedMetadata& carried = {});

// The picture as seen (orientation applied), for the clipboard and drag and drop.
QImage uprightQImage(const Image& image);

}  // namespace drawlume::ui
