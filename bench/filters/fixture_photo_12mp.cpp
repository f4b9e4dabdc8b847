/*
 * Builds the benchmark picture on the first call; later calls return a reference to the same
 * static pointer.
 */
#include "bench/filters/fixture_photo_12mp.h"

#include <memory>

#include "tests/filters/fixture_photo.h"

namespace drawlume::bench {

const ImagePtr& twelveMegapixelFixturePhoto() {
  static const ImagePtr image =
      std::make_shared<const Image>(testing::makeFixturePhoto(4032, 3024));
  return image;
}

}  // namespace drawlume::bench
