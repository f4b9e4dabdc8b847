#pragma once

#include <expected>
#include <memory>
#include <string>

#include "platform/effects/effect_image.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/geometry.h"

namespace drawlume {

// Renders `image` over `rect` (stored pixels, origin top-left) into a new bitmap of exactly that
// rectangle. Every stage of the chain runs in one pass over the pixels, row band by row band;
// parts of `rect` outside the image's extent are transparent. The reason instead for an empty
// rectangle, a side longer than kMaxRenderSide (render_target.h) or when memory runs out; never
// throws. Safe to call from several threads at once.
std::expected<std::shared_ptr<const Bitmap>, std::string> renderBitmap(const EffectImage& image,
                                                                       PixelRect rect);

// The same, null instead of the reason.
std::shared_ptr<const Bitmap> renderToBitmap(const EffectImage& image, PixelRect rect);

// The same picture computed the plain way: one pixel at a time, one thread, exact transfer
// functions instead of tables. Slow; it is what the fast path is checked against. Null where
// renderBitmap gives a reason.
std::shared_ptr<const Bitmap> renderToBitmapReference(const EffectImage& image, PixelRect rect);

}  // namespace drawlume
