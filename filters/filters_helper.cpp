#include "filters/filters_helper.h"

#include <memory>
#include <optional>

#include "platform/effects/filter.h"
#include "platform/effects/render.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

namespace {

constexpr std::string_view kNoirFilterName = "CIPhotoEffectNoir";

using Rendered = std::expected<ImagePtr, std::string>;

// The built-in filter `name` run over `input`, rendered over the input's extent so that the result
// has the input's pixel size whatever the output covers.
std::expected<std::shared_ptr<const Bitmap>, std::string> renderNamed(std::string_view name,
                                                                      const EffectImage& input) {
  std::optional<Filter> filter = Filter::named(name);
  if (!filter) return std::unexpected(std::string("there is no such built-in effect"));
  filter->setValue(input, kInputImageKey);
  const std::optional<EffectImage> output = filter->outputImage();
  if (!output) return std::unexpected(std::string("the effect gave no picture"));
  return renderBitmap(*output, input.extent());
}

}  // namespace

std::string_view FiltersHelper::filterName(FilterTypes type) {
  return type == FilterTypes::None ? std::string_view() : caseName(type);
}

std::expected<ImagePtr, std::string> FiltersHelper::renderFilter(FilterTypes type,
                                                                 const ImagePtr& image) {
  if (!image) return std::unexpected(std::string("there is no picture to filter"));
  const std::string_view name = filterName(type);
  if (name.empty()) return image;
  return guardRender("filter " + std::string(name), [&]() -> Rendered {
    const std::optional<EffectImage> input = EffectImage::fromImage(*image);
    if (!input) return std::unexpected(std::string("the picture's pixels cannot be read"));
    auto bitmap = renderNamed(name, *input);
    if (!bitmap) return std::unexpected(std::move(bitmap.error()));
    return std::make_shared<const Image>(std::move(*bitmap), image->scale(), image->orientation());
  });
}

ImagePtr FiltersHelper::applyFilter(FilterTypes type, const ImagePtr& image) {
  return renderFilter(type, image).value_or(image);
}

std::expected<ImagePtr, std::string> FiltersHelper::renderNoir(const Image& image) {
  return guardRender("the monochrome finish", [&]() -> Rendered {
    const std::optional<EffectImage> input = EffectImage::fromImage(image);
    if (!input) return std::unexpected(std::string("the picture's pixels cannot be read"));
    // The result is flagged upright, so its pixels must be turned the way the image is displayed;
    // otherwise a portrait phone photo would come out lying on its side.
    std::expected<EffectImage, std::string> upright = input->upright();
    if (!upright) return std::unexpected(std::move(upright.error()));
    auto bitmap = renderNamed(kNoirFilterName, *upright);
    if (!bitmap) return std::unexpected(std::move(bitmap.error()));
    return std::make_shared<const Image>(std::move(*bitmap));
  });
}

ImagePtr FiltersHelper::applyNoir(const Image& image) {
  return renderNoir(image).value_or(nullptr);
}

}  // namespace drawlume
