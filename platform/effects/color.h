#pragma once

#include <array>

namespace drawlume {

// A colour handed to a kernel: red, green and blue in 0 … 1, sRGB-encoded as a user picks them
// (216/255 is the value a colour picker shows as 216); alpha is 1. A kernel receives it converted
// to the working space.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// The colour as linear-light working-space values, red, green, blue.
std::array<float, 3> workingValues(const Color& color);

}  // namespace drawlume
