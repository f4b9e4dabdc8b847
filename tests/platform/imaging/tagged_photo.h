#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace drawlume::test {

// A 64 × 48 JPEG stored sideways (Orientation 6) with known EXIF, XMP and IPTC: date taken,
// camera, lens, author, copyright, a GPS position and an embedded thumbnail.
void writeTaggedPhoto(const std::filesystem::path& file);

// Every metadata entry of the file, key to text ("Exif.Image.Make" → "Lumen"); "thumbnail" is
// present when the file embeds one. Empty for a file without metadata.
std::map<std::string, std::string> metadataTags(const std::filesystem::path& file);

}  // namespace drawlume::test
