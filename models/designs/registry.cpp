#include "models/designs/registry.h"

#include <array>
#include <cmath>
#include <string>

#include "models/designs/designs.h"
#include "models/designs/tiles.h"
#include "models/kit/blocks.h"

namespace drawlume::models {
namespace {

constexpr std::string_view kLicense =
    "Designed weights written by the Drawlume model generator; same licence as Drawlume";

constexpr auto S = DesignKind::Style;

// Mirrored margin around a style model's input; a multiple of 32 keeps blur pyramids exact.
constexpr float kStyleMargin = 32;

// Bundles of the tile models end in this after the working size's suffix.
constexpr std::string_view kTiledSuffix = "-tiled";

float styleScale(StyleSize size) {
  return static_cast<float>(size.side) / static_cast<float>(kStandardStyleSide);
}

// Sketch-tab models first, then the colour-tab ones, then the enhancement model.
constexpr std::array kDesigns{
    Design{"Sketch_2", "Graphite pencil drawing with clean contours, soft shading and paper grain",
           S, graphitePencil},
    Design{"Sketch_cartoon_MyStyleTransfer_lite_curve",
           "Cartoon with flat posterised colours and smooth dark outlines", S, cartoon},
    Design{"Sketch_MyStyleTransfer_proper_lines",
           "Ink line drawing: crisp continuous contours on white paper", S, inkLines},
    Design{"Sketch_MyStyleTransfer_lite_colors",
           "Light coloured-pencil sketch over pale washed colours", S, lightColouredPencil},
    Design{"Color_Sketch_Lady_Face_Shade", "Coloured portrait sketch with soft face shading", S,
           ladyFaceShade},
    Design{"Cat_Gradient_Style_Sketch", "Sketch shaded with a colour gradient and fur-like strokes",
           S, catGradient},
    Design{"Sketch_Lite_shade", "Light, airy pencil shading with low contrast", S, lightPencil},
    Design{"Sketch_medium_shade_vertical", "Medium graphite drawing shaded with vertical hatching",
           S, verticalHatching},
    Design{"Sketch_Curl_Animal_Hair", "Curly hair-like strokes that follow the picture's structure",
           S, animalHairCurls},
    Design{"horse_single_small_design_curls", "Fill of small decorative curls whose density follows tone",
           S, smallDesignCurls},
    Design{"modified_model", "Bold charcoal drawing", S, charcoal},
    Design{"ColorFul_Rounded_Art", "Colourful rounded blobs in a pop-art mosaic", S, roundedPopArt},
    Design{"Blue_Feather_Curve", "Blue-toned drawing of feather-like curved strokes", S,
           blueFeathers},
    Design{"Stone_Color_Gradient", "Stone-textured colour gradient", S, stoneGradient},
    Design{"Color_Sketch_People_Shade", "Coloured sketch with warm skin shading", S, peopleShade},
    Design{"Sketch_Curl_Design_Best", "Coloured drawing built from decorative curls", S, curlDesign},
    Design{"Colorful_Leafs_Shade_50_2", "Shading built from colourful leaf shapes", S,
           colourfulLeaves},
    Design{"Sketch_People_Shade", "Warm sepia sketch of people", S, sepiaPeople},
    Design{"Curl_ColorPaper_Pattern", "Curl strokes on coloured paper", S, curlColourPaper,
           false},
    Design{"Fish_small_design_curls", "Small scale-like curls in a fish-scale pattern", S,
           fishScales},
    Design{"Pink_Rose_Style", "Painterly picture in a pink and rose palette", S, pinkRose},
    Design{"Pink_Shine_Gradient", "Glossy pink gradient map with shining highlights", S, pinkShine,
           false},
    Design{"Sketch_Curl_Lady_Face", "Face drawn with curly strokes", S, curlLadyFace},
    Design{"Golden_Sketch_1", "Golden ink lines on a dark ground", S, goldenInk},
    Design{"enhance", "Four-times enlargement with edge-aware sharpening", DesignKind::Enhance,
           enhance},
};

}  // namespace

std::span<const Design> allDesigns() { return kDesigns; }

modelkit::Feature inputFeature(DesignKind kind, StyleSize size) {
  if (kind == DesignKind::Enhance) return {"input", {1, 3, 256, 256}};
  return {"image", {1, 3, size.side, size.side}};
}

std::string_view outputName(DesignKind kind) {
  return kind == DesignKind::Enhance ? "activation_out" : "stylizedImage";
}

onnx::ModelProto buildModel(const Design& design, StyleSize size) {
  const bool style = design.kind == DesignKind::Style;
  const float scale = style ? styleScale(size) : 1.0f;
  modelkit::GraphBuilder g{std::string(design.name), scale};
  const auto in = inputFeature(design.kind, size);
  const auto image = modelkit::blocks::fromBytes(g, g.input(in.name, in.shape));
  modelkit::Tensor result;
  if (style) {
    // Style bodies see the photo with a mirrored margin, so that their blurs and textures behave
    // at the borders as they do inside; the margin is cut off again afterwards.
    const auto margin = static_cast<std::int64_t>(std::lround(kStyleMargin * scale));
    const auto framed = design.body(g, g.reflectPad(image, margin));
    result = g.crop(framed, margin, margin, image.height(), image.width());
  } else {
    result = design.body(g, image);
  }
  modelkit::blocks::toBytes(g, result, std::string(outputName(design.kind)));
  return g.model(std::string(design.description));
}

std::string bundleName(const Design& design, StyleSize size) {
  if (design.kind != DesignKind::Style) return std::string(design.name);
  const bool tiled = design.tiled && size.side != kStandardStyleSide;
  return std::string(design.name) + std::string(size.suffix) +
         std::string(tiled ? kTiledSuffix : std::string_view());
}

TileShape tileShape(StyleSize size) {
  const float scale = styleScale(size);
  return {std::lround(static_cast<float>(tiles::kDesignTileSize) * scale),
          std::lround(kStyleMargin * scale)};
}

onnx::ModelProto buildTileModel(const Design& design, StyleSize size, TileShape shape) {
  modelkit::GraphBuilder g{std::string(design.name), styleScale(size)};
  const auto features = tileMetadataFor(design, size, shape).inputs;
  const auto image = modelkit::blocks::fromBytes(g, g.input(features[0].name, features[0].shape));
  const auto surround =
      modelkit::blocks::fromBytes(g, g.input(features[1].name, features[1].shape));
  g.setSurround(g.sliceChannels(surround, 0, 2));
  const auto drawn = design.body(g, image);
  const auto tile = g.crop(drawn, shape.margin, shape.margin, shape.side, shape.side);
  modelkit::blocks::toBytes(g, tile, std::string(outputName(design.kind)));
  return g.model(std::string(design.description));
}

modelkit::Metadata tileMetadataFor(const Design& design, StyleSize size, TileShape shape) {
  const std::int64_t framed = shape.side + 2 * shape.margin;
  modelkit::Metadata m;
  m.name = bundleName(design, size);
  m.description = design.description;
  m.license = kLicense;
  m.inputs.push_back({"image", {1, 3, framed, framed}});
  m.inputs.push_back({"surround", {1, 3, framed, framed}});
  m.outputs.push_back({std::string(outputName(design.kind)), {1, 3, shape.side, shape.side}});
  return m;
}

modelkit::Metadata metadataFor(const Design& design, const onnx::ModelProto& model,
                               StyleSize size) {
  modelkit::Metadata m;
  m.name = std::string(design.name) +
           std::string(design.kind == DesignKind::Style ? size.suffix : std::string_view());
  m.description = design.description;
  m.license = kLicense;
  m.inputs.push_back(inputFeature(design.kind, size));
  const auto& out = model.graph().output(0);
  modelkit::Shape shape{};
  for (int d = 0; d < 4; ++d) {
    shape[static_cast<std::size_t>(d)] = out.type().tensor_type().shape().dim(d).dim_value();
  }
  m.outputs.push_back({out.name(), shape});
  return m;
}

}  // namespace drawlume::models
