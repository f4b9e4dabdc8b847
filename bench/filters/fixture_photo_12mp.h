#pragma once

#include "platform/imaging/image.h"

namespace drawlume::bench {

// The filters' fixture photo at a phone's 4032 × 3024, made once per process.
const ImagePtr& twelveMegapixelFixturePhoto();

}  // namespace drawlume::bench
