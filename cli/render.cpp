#include "cli/render.h"

#include "engine/buffer_conversions.h"
#include "engine/catalogue.h"
#include "engine/model_wrappers.h"
#include "engine/stylization_runner.h"
#include "filters/filters_helper.h"
#include "filters/version_filter.h"

namespace drawlume::cli {

namespace {

// The editor's working copy: the photo drawn into 512 × 512 points at the photo's scale.
constexpr Size kWorkingSize{512, 512};

// The runner falls back silently when a model fails; the command line must say so instead, so it
// checks that both models of a look load before running it.
std::expected<void, std::string> checkModels(std::string_view styleModel,
                                             const ml::BundleLocator& locator) {
  const ml::ModelConfiguration configuration;
  for (const std::string_view name : {styleModel, enhance::name}) {
    const auto loaded = loadModelNamed(name, configuration, locator);
    if (!loaded) return std::unexpected("model " + std::string(name) + ": " + loaded.error().message);
  }
  return {};
}

class ColorResult final : public ColorStyleDelegate {
 public:
  void colorStyleFinished(ImagePtr image) override { result = std::move(image); }
  ImagePtr result;
};

std::expected<ImagePtr, std::string> renderStyle(const Look& look, const ImagePtr& photo,
                                                 const ml::BundleLocator& locator) {
  if (auto checked = checkModels(look.name, locator); !checked) {
    return std::unexpected(checked.error());
  }
  const ImagePtr working = redrawImage(*photo, kWorkingSize, photo->scale());
  const Size full = photo->size();
  if (look.kind == LookKind::Sketch) {
    const SketchStyle style = *fromRawValue<SketchStyle>(look.index);
    ImagePtr result;
    applySketchStyle(*working, style, [&result](ImagePtr image) { result = std::move(image); },
                     full.width, full.height, locator);
    if (needsMonochromeFinish(style)) {
      if (ImagePtr finished = FiltersHelper::applyNoir(*result)) result = std::move(finished);
    }
    return result;
  }
  ColorResult editor;
  applyColorStyle(*fromRawValue<NewColorStyle>(look.index), *working, editor, full.width,
                  full.height, locator);
  if (!editor.result) return std::unexpected("model " + look.name + " could not be run");
  return editor.result;
}

// Filters keep the photo's scale and orientation flag; drawing at scale 1 turns the result into
// upright pixels of the photo's point size, like every other look.
ImagePtr upright(const ImagePtr& image) { return redrawImage(*image, image->size(), 1.0); }

}  // namespace

std::expected<ImagePtr, std::string> renderLook(const Look& look, const ImagePtr& photo,
                                                const ml::BundleLocator& locator) {
  switch (look.kind) {
    case LookKind::Sketch:
    case LookKind::Color:
      return renderStyle(look, photo, locator);
    case LookKind::Filter:
      return upright(FiltersHelper::applyFilter(*fromRawValue<FilterTypes>(look.index), photo));
    case LookKind::Version: {
      ImagePtr version = applyVersionFilter(look.index, *photo);
      if (!version) return std::unexpected(std::string("the version could not be made"));
      return version;
    }
    case LookKind::Noir: {
      ImagePtr noir = FiltersHelper::applyNoir(*photo);
      if (!noir) return std::unexpected(std::string("the monochrome finish could not be made"));
      return noir;
    }
  }
  return std::unexpected(std::string("unknown look"));
}

}  // namespace drawlume::cli
