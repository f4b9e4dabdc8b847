#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/effects/effect_image.h"

namespace drawlume::effects {

// "CIColorCube": a colour lookup table. The cube holds, for a lattice of `cubeDimension` points
// per axis over perceptual (sRGB-encoded) red, green and blue, the perceptual output colour;
// between lattice points the output is blended trilinearly. Without data the built-in film cube
// of that dimension is used.
struct ColorCubeParams {
  static constexpr int kMinDimension = 2;
  static constexpr int kMaxDimension = 64;

  int cubeDimension = 17;
  // cubeDimension³ colours, red varying fastest, then green, then blue; empty for the film cube.
  std::vector<std::array<float, 3>> cubeData;
};

// None when the dimension is outside its range or the data does not hold cubeDimension³ colours.
std::optional<EffectImage> apply(const EffectImage& input, const ColorCubeParams& params);

}  // namespace drawlume::effects
