#pragma once

#include <string_view>

#include "engine/catalogue.h"
#include "platform/imaging/image.h"

namespace drawlume {

// The classic filters of the filter tab and the monochrome finish. No state: every call makes its
// own filter and renders on its own, so calls may run on several threads at once.
struct FiltersHelper {
  FiltersHelper() = delete;

  // The built-in effect a filter type runs: the case name, or the empty text for None.
  static std::string_view filterName(FilterTypes type);

  // The filter applied to `image`, with the image's scale and orientation flag, so that it displays
  // like the input. For None, or whenever the filter cannot run, the very same `image` object.
  static ImagePtr applyFilter(FilterTypes type, const ImagePtr& image);

  // The monochrome finish ("CIPhotoEffectNoir"): upright pixels as the image is displayed, scale
  // 1, upright flag. Null when the image's pixels cannot be read or the render fails.
  static ImagePtr applyNoir(const Image& image);
};

}  // namespace drawlume
