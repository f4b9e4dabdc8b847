#include "platform/imaging/codec_png_colour.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/imaging/byte_order.h"
#include "platform/imaging/formats/png_chunks.h"

namespace drawlume {

namespace {

// Values are stored times 100000.
constexpr std::int64_t kSrgbGamma = 45455;
constexpr std::int64_t kGammaTolerance = 455;
// White, red, green and blue x and y.
constexpr std::array<std::int64_t, 8> kSrgbChromaticities{31270, 32900, 64000, 33000,
                                                          30000, 60000, 15000, 6000};
// As libpng allows between sRGB and a file's cHRM.
constexpr std::int64_t kChromaticityTolerance = 100;

bool areSrgbChromaticities(std::span<const std::byte> values) {
  if (values.size() != 4 * kSrgbChromaticities.size()) return false;
  for (std::size_t i = 0; i < kSrgbChromaticities.size(); ++i) {
    const std::int64_t value = bigEndian32(values.data() + 4 * i);
    if (std::abs(value - kSrgbChromaticities[i]) > kChromaticityTolerance) return false;
  }
  return true;
}

}  // namespace

bool pngMeansSrgbByGamma(std::span<const std::byte> png) {
  std::optional<std::int64_t> gamma;
  bool srgbChromaticities = true;  // none given
  formats::PngChunks chunks(png);
  // The colour chunks come before the image data.
  while (const auto chunk = chunks.next()) {
    if (chunk->type == "IDAT") break;
    // A profile or an sRGB chunk speaks for itself, and Qt reads both.
    if (chunk->type == "iCCP" || chunk->type == "sRGB") return false;
    if (chunk->type == "gAMA" && chunk->data.size() == 4) gamma = bigEndian32(chunk->data.data());
    if (chunk->type == "cHRM") srgbChromaticities = areSrgbChromaticities(chunk->data);
  }
  return gamma && std::abs(*gamma - kSrgbGamma) <= kGammaTolerance && srgbChromaticities;
}

}  // namespace drawlume
