#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace drawlume {

// How much of a photo's metadata a written picture carries.
enum class MetadataKept {
  All,              // EXIF, XMP and IPTC: date taken, camera, lens, author, copyright, location
  WithoutLocation,  // the same without GPS, for pictures handed to other people
};

// A photo's EXIF, XMP and IPTC as read from its file, for the pictures made from it. Copies share
// the data, which is never changed.
class PhotoMetadata {
 public:
  struct Data;

  PhotoMetadata() = default;
  explicit PhotoMetadata(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

  const Data* data() const { return data_.get(); }
  bool empty() const { return data_ == nullptr; }

 private:
  std::shared_ptr<const Data> data_;
};

// The metadata of the photo file; empty for a photo without any. An error, one short reason,
// when the file cannot be read or its metadata is damaged: the pictures are then written without.
std::expected<PhotoMetadata, std::string> readPhotoMetadata(const std::filesystem::path& file);

// `encoded` (a JPEG, PNG or WebP file's bytes, upright) with the metadata written into it:
// Orientation 1, since the pixels are upright; no embedded thumbnail, which would show the photo
// rather than the picture; no GPS when `kept` says so. An error when it cannot be written; the
// caller then writes the picture without.
std::expected<std::vector<std::byte>, std::string> withPhotoMetadata(
    std::span<const std::byte> encoded, const PhotoMetadata& metadata, MetadataKept kept);

}  // namespace drawlume
