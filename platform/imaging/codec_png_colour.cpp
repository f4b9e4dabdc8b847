#include "platform/imaging/codec_png_colour.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/imaging/byte_order.h"

namespace drawlume {

namespace {

constexpr std::size_t kSignature = 8;
constexpr std::size_t kChunkFrame = 12;  // length, type, CRC

// Values are stored times 100000.
constexpr std::int64_t kSrgbGamma = 45455;
constexpr std::int64_t kGammaTolerance = 455;
// White, red, green and blue x and y.
constexpr std::array<std::int64_t, 8> kSrgbChromaticities{31270, 32900, 64000, 33000,
                                                          30000, 60000, 15000, 6000};
// As libpng allows between sRGB and a file's cHRM.
constexpr std::int64_t kChromaticityTolerance = 100;

bool areSrgbChromaticities(const std::byte* values, std::size_t length) {
  if (length != 4 * kSrgbChromaticities.size()) return false;
  for (std::size_t i = 0; i < kSrgbChromaticities.size(); ++i) {
    const std::int64_t value = bigEndian32(values + 4 * i);
    if (std::abs(value - kSrgbChromaticities[i]) > kChromaticityTolerance) return false;
  }
  return true;
}

}  // namespace

bool pngMeansSrgbByGamma(std::span<const std::byte> png) {
  std::optional<std::int64_t> gamma;
  bool srgbChromaticities = true;  // none given
  // The colour chunks come before the image data.
  for (std::size_t pos = kSignature; pos <= png.size() && png.size() - pos >= kChunkFrame;) {
    const std::byte* chunk = png.data() + pos;
    const std::size_t length = bigEndian32(chunk);
    if (png.size() - pos - kChunkFrame < length) return false;
    const std::string_view type(reinterpret_cast<const char*>(chunk + 4), 4);
    const std::byte* data = chunk + 8;
    if (type == "IDAT") break;
    // A profile or an sRGB chunk speaks for itself, and Qt reads both.
    if (type == "iCCP" || type == "sRGB") return false;
    if (type == "gAMA" && length == 4) gamma = bigEndian32(data);
    if (type == "cHRM") srgbChromaticities = areSrgbChromaticities(data, length);
    pos += kChunkFrame + length;
  }
  return gamma && std::abs(*gamma - kSrgbGamma) <= kGammaTolerance && srgbChromaticities;
}

}  // namespace drawlume
