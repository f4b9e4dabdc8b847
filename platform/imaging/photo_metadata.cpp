#include "platform/imaging/photo_metadata.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

// exiv2 0.27 hands its images and streams over in std::auto_ptr, deprecated since C++11: the
// warning is about the library's interface, not about this file's use of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace drawlume {

struct PhotoMetadata::Data {
  Exiv2::ExifData exif;
  Exiv2::XmpData xmp;
  Exiv2::IptcData iptc;
};

namespace {

// exiv2's XMP parser sets itself up on first use, which is not safe from two threads at once (a
// save in the background while the share menu reads): set up once, before any use.
void prepareExiv2() {
  static std::once_flag prepared;
  std::call_once(prepared, [] { Exiv2::XmpParser::initialize(); });
}

bool isLocation(const std::string& key) {
  return key.starts_with("Exif.GPSInfo.") || key.starts_with("Xmp.exif.GPS") ||
         key.starts_with("Iptc.Application2.LocationCode") ||
         key.starts_with("Iptc.Application2.LocationName");
}

template <class Container>
void eraseIf(Container& container, bool (*test)(const std::string&)) {
  for (auto entry = container.begin(); entry != container.end();) {
    entry = test(entry->key()) ? container.erase(entry) : std::next(entry);
  }
}

// The picture's own facts replace the photo's: upright, its own size, no thumbnail.
bool describesThePhotoOnly(const std::string& key) {
  return key == "Exif.Photo.PixelXDimension" || key == "Exif.Photo.PixelYDimension" ||
         key == "Xmp.tiff.Orientation" || key == "Xmp.exif.PixelXDimension" ||
         key == "Xmp.exif.PixelYDimension" || key.starts_with("Exif.Thumbnail.") ||
         key.starts_with("Exif.Image2.") || key.starts_with("Exif.Image3.");
}

}  // namespace

std::expected<PhotoMetadata, std::string> readPhotoMetadata(const std::filesystem::path& file) {
  prepareExiv2();
  try {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.string());
    if (image.get() == nullptr) return PhotoMetadata();
    image->readMetadata();
    auto data = std::make_shared<PhotoMetadata::Data>();
    data->exif = image->exifData();
    data->xmp = image->xmpData();
    data->iptc = image->iptcData();
    if (data->exif.empty() && data->xmp.empty() && data->iptc.empty()) return PhotoMetadata();
    return PhotoMetadata(std::move(data));
  } catch (const std::exception& error) {
    return std::unexpected(std::string("its metadata cannot be read: ") + error.what());
  }
}

std::expected<std::vector<std::byte>, std::string> withPhotoMetadata(
    std::span<const std::byte> encoded, const PhotoMetadata& metadata, MetadataKept kept) {
  if (metadata.empty()) return std::vector<std::byte>(encoded.begin(), encoded.end());
  prepareExiv2();
  try {
    PhotoMetadata::Data copy = *metadata.data();
    Exiv2::ExifThumb(copy.exif).erase();
    eraseIf(copy.exif, describesThePhotoOnly);
    eraseIf(copy.xmp, describesThePhotoOnly);
    if (!copy.exif.empty()) copy.exif["Exif.Image.Orientation"] = static_cast<uint16_t>(1);
    if (kept == MetadataKept::WithoutLocation) {
      eraseIf(copy.exif, isLocation);
      eraseIf(copy.xmp, isLocation);
      eraseIf(copy.iptc, isLocation);
    }
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte*>(encoded.data()), static_cast<long>(encoded.size()));
    image->setExifData(copy.exif);
    image->setXmpData(copy.xmp);
    image->setIptcData(copy.iptc);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
    const auto* begin = reinterpret_cast<const std::byte*>(written.pData_);
    return std::vector<std::byte>(begin, begin + written.size_);
  } catch (const std::exception& error) {
    return std::unexpected(std::string("the metadata cannot be written: ") + error.what());
  }
}

}  // namespace drawlume

#pragma GCC diagnostic pop
