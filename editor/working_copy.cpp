/*
 * Makes the fixed-size square copy of a photo and hands out the prepared one when it is there.
 */
#include "editor/working_copy.h"

#include "engine/buffer_conversions.h"
#include "platform/console/console.h"

namespace drawlume {

namespace {

constexpr Size kWorkingCopyPoints{512, 512};

}  // namespace

ImagePtr makeWorkingCopy(const Image& photo) {
  return redrawImage(photo, kWorkingCopyPoints, photo.scale());
}

ImagePtr currentImage512(const ImageSlot& prepared, const ImagePtr& photo) {
  // The slot is read once into a local, so the copy that was tested is the copy returned, even if
  // the slot is changed meanwhile.
  if (ImagePtr ready = prepared->load()) {
    consoleLine("512 available...");
    return ready;
  }
  consoleLine("512 not available...");
  return photo ? makeWorkingCopy(*photo) : nullptr;
}

}  // namespace drawlume
