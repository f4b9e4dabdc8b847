/*
 * Produces a JPEG with known EXIF, XMP and IPTC entries and a thumbnail, and reads a file's
 * metadata back as one flat map. The writer first puts a plain Qt-encoded JPEG on disk, then lets
 * Exiv2 reopen that file and add the tags. The reader merges the three kinds of metadata, whose
 * keys stay apart through their prefixes Exif, Xmp and Iptc.
 */
#include "tests/platform/imaging/tagged_photo.h"

#include <fstream>

#include <QImage>

#include "tests/platform/imaging/test_files.h"
#include "tests/platform/imaging/test_images.h"

// exiv2 0.27's interface hands objects over in std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace drawlume::test {

void writeTaggedPhoto(const std::filesystem::path& file) {
  const Bytes jpeg = encodeWithQt(qImageOf(quadrants(64, 48)), "jpeg");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Exiv2 opens it by path.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  auto image = Exiv2::ImageFactory::open(file.string());
  Exiv2::ExifData exif;
  exif["Exif.Image.Make"] = "Lumen";
  exif["Exif.Image.Model"] = "L-12";
  // The cast selects Exiv2's unsigned 16-bit assignment, so the tag is stored as a SHORT, the type
  // EXIF prescribes for it.
  exif["Exif.Image.Orientation"] = static_cast<uint16_t>(6);
  exif["Exif.Image.Artist"] = "Ada Example";
  exif["Exif.Image.Copyright"] = "(c) Ada Example";
  exif["Exif.Photo.DateTimeOriginal"] = "2026:06:01 10:20:30";
  exif["Exif.Photo.LensModel"] = "50mm f/1.8";
  exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
  // Degrees, minutes and seconds as fractions: 52° 31′ 0″, the same latitude as the XMP entry
  // below.
  exif["Exif.GPSInfo.GPSLatitude"] = "52/1 31/1 0/1";
  exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
  exif["Exif.GPSInfo.GPSLongitude"] = "13/1 24/1 0/1";
  const Bytes thumbnail = encodeWithQt(qImageOf(quadrants(16, 12)), "jpeg");
  // The thumbnail is stored in `exif` itself, so this must come before setExifData copies the
  // entries into the image.
  Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumbnail.data()),
                                          static_cast<long>(thumbnail.size()));
  Exiv2::XmpData xmp;
  xmp["Xmp.dc.creator"] = "Ada Example";
  xmp["Xmp.exif.GPSLatitude"] = "52,31.0N";
  Exiv2::IptcData iptc;
  iptc["Iptc.Application2.Byline"] = "Ada Example";
  iptc["Iptc.Application2.Copyright"] = "(c) Ada Example";
  image->setExifData(exif);
  image->setXmpData(xmp);
  image->setIptcData(iptc);
  // The setters change only the image object in memory; this call rewrites the file.
  image->writeMetadata();
}

std::map<std::string, std::string> metadataTags(const std::filesystem::path& file) {
  auto image = Exiv2::ImageFactory::open(file.string());
  image->readMetadata();
  std::map<std::string, std::string> tags;
  // A key that occurs more than once, as repeatable IPTC entries may, keeps only its last value.
  for (const auto& entry : image->exifData()) tags[entry.key()] = entry.toString();
  for (const auto& entry : image->xmpData()) tags[entry.key()] = entry.toString();
  for (const auto& entry : image->iptcData()) tags[entry.key()] = entry.toString();
  Exiv2::ExifThumbC thumbnail(image->exifData());
  if (thumbnail.copy().size_ > 0) tags["thumbnail"] = "yes";
  return tags;
}

}  // namespace drawlume::test

#pragma GCC diagnostic pop
