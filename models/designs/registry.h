#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include <onnx/onnx_pb.h>

#include "engine/model_contract.h"
#include "models/kit/bundle.h"
#include "models/kit/graph_builder.h"

namespace drawlume::models {

// Style models map a 512 × 512 photo to a stylised picture; the enhancement model enlarges a
// 256 × 256 picture four times.
enum class DesignKind { Style, Enhance };

// The working sizes of the model file contract; larger sizes draw the same look with every
// feature in proportion (GraphBuilder's pixel scale).
using drawlume::kStandardStyleSide;
using drawlume::kStyleSizes;
using drawlume::StyleSize;

// The body of a design: from the model input as 0…1 RGB to the result as 0…1 RGB.
using DesignBody = modelkit::Tensor (*)(modelkit::GraphBuilder&, const modelkit::Tensor& rgb);

struct Design {
  std::string_view name;
  std::string_view description;
  DesignKind kind;
  DesignBody body;
  // Drawn in tiles at the larger working sizes. A design that lays something over the whole
  // picture (a sweep of light, a wide colour blur) is drawn in one piece instead.
  bool tiled = true;
};

// Every model Drawlume ships, in one table; the generator, tests and benchmarks iterate it.
std::span<const Design> allDesigns();

// Input and output feature names and shapes that the app expects from a design of this kind
// (a style model built for `size`).
modelkit::Feature inputFeature(DesignKind kind, StyleSize size = kStyleSizes.front());
std::string_view outputName(DesignKind kind);

// The tiles a style model for a larger working size draws: square, `side` pixels, one texture
// period so that every tile starts on the textures' grid, seen with `margin` pixels of the picture
// around them. The model takes the tile with its margin as `image` and the whole picture's
// surround (GraphBuilder::setSurround) as `surround`, both 8-bit RGB, and gives the tile alone.
struct TileShape {
  std::int64_t side;
  std::int64_t margin;
};
TileShape tileShape(StyleSize size);
// The name of the bundle the generator writes for a design at `size`: the tile model's where the
// design is drawn in tiles at that size.
std::string bundleName(const Design& design, StyleSize size);

// The tile model of a design for `size`, drawing tiles of `shape` (tileShape(size), or a larger
// multiple of its side that a test draws a picture with in one piece).
onnx::ModelProto buildTileModel(const Design& design, StyleSize size, TileShape shape);
modelkit::Metadata tileMetadataFor(const Design& design, StyleSize size, TileShape shape);

// The complete model of a design, and its metadata as the bundle lists it; style models at
// `size`, the enhancement model always at its own.
onnx::ModelProto buildModel(const Design& design, StyleSize size = kStyleSizes.front());
modelkit::Metadata metadataFor(const Design& design, const onnx::ModelProto& model,
                               StyleSize size = kStyleSizes.front());

}  // namespace drawlume::models
