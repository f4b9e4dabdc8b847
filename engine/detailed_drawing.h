#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "engine/detail_level.h"
#include "engine/render_control.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// Where High and Full detail draw a look: a working picture with the photo's shape, drawn in tiles
// by a style model built for that larger working size, or, for a look that has no tile model, laid
// into the square input of a model that draws it in one piece. The bundles are named after the
// look with `bundleSuffix` added ("Sketch_2-2048"), and kTiledSuffix after that for the tile
// model (see model_contract.h).
struct DetailPlan {
  int width = 0;  // working picture, pixels
  int height = 0;
  int modelSide = 0;  // side of the model's square input, pixels
  std::string_view bundleSuffix;
};

// The plan of `level` (High or Full) for a photo of `photoSize` points.
DetailPlan detailPlan(DetailLevel level, Size photoSize);

// Why a detailed drawing gave no picture.
struct DetailFailure {
  bool model;  // the look's model could not be loaded or run, as opposed to memory running out
  std::string message;
};

// The look `modelName` drawn from `photo` as `plan` says, at the photo's point size and scale 1,
// upright. A tiled drawing asks `control` before every tile whether to stop (then failing with
// kRenderCancelled) and reports every finished tile. Never throws.
std::expected<ImagePtr, DetailFailure> drawDetailedLook(const Image& photo,
                                                        std::string_view modelName,
                                                        const DetailPlan& plan,
                                                        const ml::BundleLocator& locator,
                                                        const RenderControl& control = {});

}  // namespace drawlume
