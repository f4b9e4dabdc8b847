#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "engine/catalogue.h"
#include "platform/imaging/image.h"

namespace drawlume {

// The classic filters of the filter tab and the monochrome finish. No state: every call makes its
// own filter and renders on its own, so calls may run on several threads at once. The render forms
// say why a filter could not be made; the apply forms are the editor's, built on them, and fall
// back instead. None of them throws.
struct FiltersHelper {
  FiltersHelper() = delete;

  // The built-in effect a filter type runs: the case name, or the empty text for None.
  static std::string_view filterName(FilterTypes type);

  // The filter applied to `image`, with the image's scale and orientation flag, so that it displays
  // like the input; the very same `image` object for None. The reason instead when there is no
  // image, the filter cannot be made or its render fails (memory runs out).
  static std::expected<ImagePtr, std::string> renderFilter(FilterTypes type, const ImagePtr& image);
  // The same, but whenever the filter cannot run, the very same `image` object.
  static ImagePtr applyFilter(FilterTypes type, const ImagePtr& image);

  // The monochrome finish ("CIPhotoEffectNoir"): upright pixels as the image is displayed, scale
  // 1, upright flag. The reason instead when the image's pixels cannot be read or the render fails.
  static std::expected<ImagePtr, std::string> renderNoir(const Image& image);
  // The same, null where renderNoir gives a reason.
  static ImagePtr applyNoir(const Image& image);
};

}  // namespace drawlume
