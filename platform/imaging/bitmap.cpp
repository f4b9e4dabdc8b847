/*
 * Takes over a pixel matrix; the assert reads the member because `bgra` has been moved from.
 */
#include "platform/imaging/bitmap.h"

#include <cassert>

namespace drawlume {

Bitmap::Bitmap(cv::Mat bgra, bool opaque) : pixels_(std::move(bgra)), opaque_(opaque) {
  assert(pixels_.type() == CV_8UC4);
}

}  // namespace drawlume
