#include "filters/filters_helper.h"

#include <memory>
#include <optional>

#include "platform/effects/filter.h"
#include "platform/effects/render.h"

namespace drawlume {

namespace {

constexpr std::string_view kNoirFilterName = "CIPhotoEffectNoir";

}  // namespace

std::string_view FiltersHelper::filterName(FilterTypes type) {
  return type == FilterTypes::None ? std::string_view() : caseName(type);
}

ImagePtr FiltersHelper::applyFilter(FilterTypes type, const ImagePtr& image) {
  const std::string_view name = filterName(type);
  if (name.empty() || !image) return image;
  std::optional<Filter> filter = Filter::named(name);
  if (!filter) return image;
  const std::optional<EffectImage> input = EffectImage::fromImage(*image);
  if (!input) return image;
  filter->setValue(*input, kInputImageKey);
  const std::optional<EffectImage> output = filter->outputImage();
  if (!output) return image;
  // Over the input's extent, so the result has the input's pixel size whatever the output covers.
  std::shared_ptr<const Bitmap> bitmap = renderToBitmap(*output, input->extent());
  if (!bitmap) return image;
  return std::make_shared<const Image>(std::move(bitmap), image->scale(), image->orientation());
}

ImagePtr FiltersHelper::applyNoir(const Image& image) {
  const std::optional<EffectImage> input = EffectImage::fromImage(image);
  if (!input) return nullptr;
  std::optional<Filter> filter = Filter::named(kNoirFilterName);
  if (!filter) return nullptr;
  // The result is flagged upright, so its pixels must be turned the way the image is displayed;
  // otherwise a portrait phone photo would come out lying on its side.
  filter->setValue(input->upright(), kInputImageKey);
  const std::optional<EffectImage> output = filter->outputImage();
  if (!output) return nullptr;
  std::shared_ptr<const Bitmap> bitmap = renderToBitmap(*output, output->extent());
  if (!bitmap) return nullptr;
  return std::make_shared<const Image>(std::move(bitmap));
}

}  // namespace drawlume
