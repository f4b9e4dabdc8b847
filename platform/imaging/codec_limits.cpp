/*
 * Decides whether a picture has too many pixels to decode, and words the refusal.
 */
#include "platform/imaging/codec_limits.h"

#include <cmath>

#include "platform/imaging/codec.h"

namespace drawlume {

// Sides are at most 32-bit, so their product fits.
bool beyondDecodeLimit(std::uint64_t width, std::uint64_t height) {
  // A picture of exactly the limit passes.
  return width * height > std::uint64_t{kMaxDecodeMegapixels} * 1'000'000;
}

std::string pictureSizeText(std::uint64_t width, std::uint64_t height) {
  return std::to_string(width) + " × " + std::to_string(height);
}

std::string tooLargeToDecode(std::uint64_t width, std::uint64_t height) {
  // Rounded up so that a picture just over the limit is not reported as equal to it: 10001 × 10000
  // is 100.01, shown as 101.
  const double megapixels = double(width) * double(height) / 1e6;
  return "image is " + pictureSizeText(width, height) + " pixels (" +
         std::to_string(static_cast<long long>(std::ceil(megapixels))) +
         " megapixels); the limit is " + std::to_string(kMaxDecodeMegapixels) + " megapixels";
}

}  // namespace drawlume
