/*
 * Recognises a picture format by its leading bytes and gives the name Qt uses for it. Both lookups
 * walk one signature table, in row order, and stop at the first match.
 */
#include "platform/imaging/codec_formats.h"

#include <string_view>

namespace drawlume {

namespace {

using namespace std::string_view_literals;

// The bytes each format starts with; '?' stands for any byte.
struct Signature {
  FileFormat format;
  std::string_view pattern;
  const char* qtName;
};

// The sv suffix keeps the zero bytes in the TIFF patterns, where a plain C string would end early.
// Rows sharing a format must share a qtName, as qtFormatName reads only the first.
constexpr Signature kSignatures[] = {
    {FileFormat::Jpeg, "\xFF\xD8\xFF"sv, "jpeg"},
    {FileFormat::Png, "\x89PNG\r\n\x1A\n"sv, "png"},
    {FileFormat::WebP, "RIFF????WEBP"sv, "webp"},  // a RIFF container: tag, length, form type
    {FileFormat::Tiff, "II*\0"sv, "tiff"},
    {FileFormat::Tiff, "MM\0*"sv, "tiff"},
    {FileFormat::Gif, "GIF87a"sv, "gif"},
    {FileFormat::Gif, "GIF89a"sv, "gif"},
    {FileFormat::Bmp, "BM"sv, "bmp"},
};

bool matches(std::span<const std::byte> head, std::string_view pattern) {
  // Heads shorter than the pattern cannot match, so two bytes "BM" suffice for Bmp while WebP
  // needs twelve.
  if (head.size() < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && head[i] != static_cast<std::byte>(pattern[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<FileFormat> sniffFileFormat(std::span<const std::byte> head) {
  for (const Signature& signature : kSignatures) {
    if (matches(head, signature.pattern)) return signature.format;
  }
  return std::nullopt;
}

const char* qtFormatName(FileFormat format) {
  for (const Signature& signature : kSignatures) {
    if (signature.format == format) return signature.qtName;
  }
  return "";
}

}  // namespace drawlume
