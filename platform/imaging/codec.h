#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/imaging/file_read.h"
#include "platform/imaging/file_write.h"
#include "platform/imaging/image.h"
#include "platform/imaging/photo_metadata.h"

namespace drawlume {

// Largest picture the decoder accepts, in millions of pixels; larger ones are refused from their
// declared size before any pixel memory is allocated.
inline constexpr int kMaxDecodeMegapixels = 200;

// Quality of the lossy encoders (JPEG, WebP). WebP at the maximum is lossless.
inline constexpr int kMinEncodeQuality = 1;
inline constexpr int kMaxEncodeQuality = 100;
inline constexpr int kDefaultEncodeQuality = 92;

// File name extensions, lower case with the dot. Decoding goes by the file's content, so the first
// list only tells open dialogs what to offer; encoding picks the format from the extension, which
// must be one of the second list (compared without regard to case).
inline constexpr std::array<std::string_view, 11> kDecodableExtensions{
    ".jpg", ".jpeg", ".png", ".webp", ".tif", ".tiff", ".gif", ".bmp", ".heic", ".heif", ".avif"};
inline constexpr std::array<std::string_view, 4> kEncodableExtensions{".jpg", ".jpeg", ".png",
                                                                      ".webp"};

// True when encodeImageFile can write a file of this name: its extension is one of the above.
bool hasEncodableExtension(const std::filesystem::path& file);

// Decodes a photo file (JPEG, PNG, WebP, TIFF, GIF, BMP, HEIC/HEIF, AVIF; an animation gives its
// first frame) into an image of scale 1 holding 8-bit sRGB BGRA pixels. The EXIF orientation
// becomes the image's orientation, the pixels staying as stored; HEIF and AVIF pictures, whose
// rotation and mirroring libheif applies, come out upright with orientation Up. Errors are one short reason without the file name, for
// the caller to put after it.
std::expected<ImagePtr, std::string> decodeImageFile(const std::filesystem::path& file);

// The same for a file already opened; refused with kFileChangedWhileRead when the file was
// shortened while it was decoded.
std::expected<ImagePtr, std::string> decodeImageContents(const FileContents& contents);

// The same for a file's bytes already in memory (clipboard, tests).
std::expected<ImagePtr, std::string> decodeImageData(std::span<const std::byte> data);

// Writes `image` upright (its orientation turned into the pixels, no orientation tag) in the format
// its extension names. JPEG has no alpha, so transparent parts are laid over white. The file is
// written to a temporary file in the same folder and published under `file` only once complete, so
// a failure leaves neither a partial file nor a changed existing one. `existing` says what happens
// when a file of that name exists (see ExistingFile), also one that appears during the encoding.
// `carried` is the photo's metadata the picture keeps (withPhotoMetadata); where it cannot be
// written the picture is written without it.
struct CarriedMetadata {
  PhotoMetadata metadata;
  MetadataKept kept = MetadataKept::All;
};
std::expected<void, std::string> encodeImageFile(const Image& image,
                                                 const std::filesystem::path& file,
                                                 int quality = kDefaultEncodeQuality,
                                                 ExistingFile existing = ExistingFile::Replace,
                                                 const CarriedMetadata& carried = {});

// Readies the codecs for use from several threads; call it on the program's main thread before
// other threads decode or encode. Without an application object, Qt takes the first thread that
// makes one of its objects for its main thread and frees that thread's data at exit, so a worker
// thread must not be first.
void prepareCodecsForThreads();

// The same encoding into memory, in the format of a file with this extension (".png"), for
// writing to a stream. Nothing is written anywhere.
std::expected<std::vector<std::byte>, std::string> encodeImageData(const Image& image,
                                                                   std::string_view extension,
                                                                   int quality =
                                                                       kDefaultEncodeQuality);

}  // namespace drawlume
