#pragma once

#include <memory>

#include "platform/effects/effect_image.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/geometry.h"

namespace drawlume {

// Renders `image` over `rect` (stored pixels, origin top-left) into a new bitmap of exactly that
// rectangle. Every stage of the chain runs in one pass over the pixels, row band by row band;
// parts of `rect` outside the image's extent are transparent. None for an empty or oversized
// rectangle or when memory runs out. Safe to call from several threads at once.
std::shared_ptr<const Bitmap> renderToBitmap(const EffectImage& image, PixelRect rect);

// The same picture computed the plain way: one pixel at a time, one thread, exact transfer
// functions instead of tables. Slow; it is what the fast path is checked against.
std::shared_ptr<const Bitmap> renderToBitmapReference(const EffectImage& image, PixelRect rect);

}  // namespace drawlume
