#pragma once

#include <array>
#include <vector>

namespace drawlume::effects {

// The built-in creative cube of "CIColorCube": a cinematic teal-and-orange grade. Hues are drawn
// towards the warm-cool axis (skin and sunlight warm, shadows, sky and foliage cool), the tones get
// a gentle film curve, shadows a touch of teal and highlights a touch of gold. Perceptual values,
// `dimension`³ colours, red varying fastest.
std::vector<std::array<float, 3>> filmLookCube(int dimension);

}  // namespace drawlume::effects
