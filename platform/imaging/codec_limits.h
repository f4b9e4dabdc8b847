#pragma once

#include <cstdint>
#include <string>

namespace drawlume {

// Reasons every decoder gives alike.
inline constexpr const char* kCorruptFile = "file is truncated or corrupt";
inline constexpr const char* kNotAnImage = "not an image file";

// True when a picture of this size is beyond kMaxDecodeMegapixels.
bool beyondDecodeLimit(std::uint64_t width, std::uint64_t height);

// "W × H".
std::string pictureSizeText(std::uint64_t width, std::uint64_t height);

// "image is W × H pixels (N megapixels); the limit is M megapixels".
std::string tooLargeToDecode(std::uint64_t width, std::uint64_t height);

}  // namespace drawlume
