#pragma once

#include <memory>

#include "platform/imaging/bitmap.h"

namespace drawlume::testing {

// A stand-in for an ordinary photo, made in code: a hue sweep over a brightness ramp (upper half),
// a row of colour and grey patches from black to white, and a row of skin tones from pale to deep.
// With `translucent` the alpha falls from 255 at the left edge to 64 at the right edge; otherwise
// every pixel is opaque. Any size from 1 × 1 up.
std::shared_ptr<const Bitmap> makeFixturePhoto(int width, int height, bool translucent = false);

}  // namespace drawlume::testing
