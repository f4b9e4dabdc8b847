#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "engine/detail_level.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// Where High and Full detail draw a look: a working picture with the photo's shape, laid into the
// square input of a style model built for that larger working size. The bundle of such a model is
// named after the look with `bundleSuffix` added ("Sketch_2-2048").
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
// upright. Never throws.
std::expected<ImagePtr, DetailFailure> drawDetailedLook(const Image& photo,
                                                        std::string_view modelName,
                                                        const DetailPlan& plan,
                                                        const ml::BundleLocator& locator);

}  // namespace drawlume
