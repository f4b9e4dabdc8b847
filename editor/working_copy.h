#pragma once

#include "editor/image_slot.h"
#include "platform/imaging/image.h"

namespace drawlume {

// The photo as the looks need it: stretched to fill 512 × 512 points (the aspect ratio is not
// kept) at the photo's scale, so 512 × scale pixels a side.
ImagePtr makeWorkingCopy(const Image& photo);

// The prepared working copy from `prepared`, or, before the preparation has finished, one made on
// the spot from `photo` and not stored. Prints "512 available..." or "512 not available...".
// None without a prepared copy and without a photo.
ImagePtr currentImage512(const ImageSlot& prepared, const ImagePtr& photo);

}  // namespace drawlume
