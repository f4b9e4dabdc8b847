/*
 * Joins the look table to the drawing functions at compile time and turns each pair into an ONNX
 * model with matching metadata. A whole-picture model converts bytes to 0…1, adds a mirrored
 * margin, runs the body, cuts the margin off and converts back. A tile model does the same for one
 * tile, but its margin arrives with the input, together with a second input that describes the
 * whole picture. The scale derived from the working size drives the graph builder, the margin and
 * the tile side, so these have to change together.
 */
#include "models/designs/registry.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/look_table.h"
#include "engine/model_contract.h"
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

// Both sides are converted before the division, so ratios between whole numbers survive: 512 gives
// 1, 768 would give 1.5 and 1024 gives 2.
float styleScale(StyleSize size) {
  return static_cast<float>(size.side) / static_cast<float>(kStandardStyleSide);
}

// Which body draws each model the look table names, and whether its larger sizes are drawn in
// tiles: a look whose every pixel depends on the whole picture is drawn in one piece.
struct Body {
  // The key that bodyOf compares, so it has to match the look table's name letter for letter.
  std::string_view model;
  DesignBody body;
  bool tiled = true;
};
// The order is free, since entries are found by name. The two entries marked false are the one
// whose paper colour comes from a very wide blur and the one that sweeps light over the whole
// picture.
constexpr std::array kBodies{
    Body{"Sketch_2", graphitePencil},
    Body{"Sketch_cartoon_MyStyleTransfer_lite_curve", cartoon},
    Body{"Sketch_MyStyleTransfer_proper_lines", inkLines},
    Body{"Sketch_MyStyleTransfer_lite_colors", lightColouredPencil},
    Body{"Color_Sketch_Lady_Face_Shade", ladyFaceShade},
    Body{"Cat_Gradient_Style_Sketch", catGradient},
    Body{"Sketch_Lite_shade", lightPencil},
    Body{"Sketch_medium_shade_vertical", verticalHatching},
    Body{"Sketch_Curl_Animal_Hair", animalHairCurls},
    Body{"horse_single_small_design_curls", smallDesignCurls},
    Body{"modified_model", charcoal},
    Body{"ColorFul_Rounded_Art", roundedPopArt},
    Body{"Blue_Feather_Curve", blueFeathers},
    Body{"Stone_Color_Gradient", stoneGradient},
    Body{"Color_Sketch_People_Shade", peopleShade},
    Body{"Sketch_Curl_Design_Best", curlDesign},
    Body{"Colorful_Leafs_Shade_50_2", colourfulLeaves},
    Body{"Sketch_People_Shade", sepiaPeople},
    Body{"Curl_ColorPaper_Pattern", curlColourPaper, false},
    Body{"Fish_small_design_curls", fishScales},
    Body{"Pink_Rose_Style", pinkRose},
    Body{"Pink_Shine_Gradient", pinkShine, false},
    Body{"Sketch_Curl_Lady_Face", curlLadyFace},
    Body{"Golden_Sketch_1", goldenInk},
};
// Works together with bodyOf: the lookup proves that each name has an entry, and equal counts then
// leave no room for a spare one, as long as the names are distinct.
static_assert(kBodies.size() == kStyleModelNames.size(), "one body for each model the looks run");

// The body of a model; a name without one stops the build, as the throw is not a constant.
constexpr const Body& bodyOf(std::string_view model) {
  for (const Body& entry : kBodies) {
    if (entry.model == model) return entry;
  }
  throw "a model of the look table has no body";
}

// The look table's models in its order, described as their looks without the finish, then the
// enhancement model.
constexpr auto kDesigns = [] {
  // One slot more than there are style names; the loop fills all but the last, which is kept for
  // the enhancement model.
  std::array<Design, kStyleModelNames.size() + 1> designs{};
  for (std::size_t i = 0; i < kStyleModelNames.size(); ++i) {
    const std::string_view name = kStyleModelNames[i];
    const Body& body = bodyOf(name);
    designs[i] = Design{name, modelLook(name).description, S, body.body, body.tiled};
  }
  // The tiled flag stays at its default of true here, without effect on the bundle name, because
  // bundleName returns early for anything but a style.
  designs.back() = Design{kEnhanceModelName, "Four-times enlargement with edge-aware sharpening",
                          DesignKind::Enhance, enhance};
  return designs;
}();

}  // namespace

// The span refers to a constant with static storage, so callers may keep it, and the names in it,
// for as long as the program runs.
std::span<const Design> allDesigns() { return kDesigns; }

modelkit::Feature inputFeature(DesignKind kind, StyleSize size) {
  // The size is ignored for enhancement, whose input is fixed. Shapes are in the order batch,
  // channels, height, width.
  if (kind == DesignKind::Enhance) return {std::string(kEnhanceInputFeature), {1, 3, 256, 256}};
  return {std::string(kStyleInputFeature), {1, 3, size.side, size.side}};
}

std::string_view outputName(DesignKind kind) {
  return kind == DesignKind::Enhance ? kEnhanceOutputFeature : kStyleOutputFeature;
}

onnx::ModelProto buildModel(const Design& design, StyleSize size) {
  const bool style = design.kind == DesignKind::Style;
  // Enhancement always runs at scale 1, so its filter widths do not depend on the size passed in.
  const float scale = style ? styleScale(size) : 1.0f;
  modelkit::GraphBuilder g{std::string(design.name), scale};
  const auto in = inputFeature(design.kind, size);
  const auto image = modelkit::blocks::fromBytes(g, g.input(in.name, in.shape));
  modelkit::Tensor result;
  if (style) {
    // Style bodies see the photo with a mirrored margin, so that their blurs and textures behave
    // at the borders as they do inside; the margin is cut off again afterwards.
    const auto margin = static_cast<std::int64_t>(std::lround(kStyleMargin * scale));
    // At 512 the margin is 32 and the body draws 576 × 576; at 1024 it is 64 and the body draws
    // 1152 × 1152. The crop uses the same margin, so the body has to return a picture as large as
    // the one it was given.
    const auto framed = design.body(g, g.reflectPad(image, margin));
    result = g.crop(framed, margin, margin, image.height(), image.width());
  } else {
    // No margin or crop here: this body pads and trims by itself, and its result is four times as
    // large as the image.
    result = design.body(g, image);
  }
  modelkit::blocks::toBytes(g, result, std::string(outputName(design.kind)));
  return g.model(std::string(design.description));
}

std::string bundleName(const Design& design, StyleSize size) {
  if (design.kind != DesignKind::Style) return std::string(design.name);
  // At the standard size even a design marked as tiled is drawn whole and gets no tile suffix.
  const bool tiled = design.tiled && size.side != kStandardStyleSide;
  return std::string(design.name) + std::string(size.suffix) +
         std::string(tiled ? kTiledSuffix : std::string_view());
}

TileShape tileShape(StyleSize size) {
  // The margin is computed as in buildModel, so a tile sees as much picture around it as the whole
  // drawing has mirrored border.
  const float scale = styleScale(size);
  return {std::lround(static_cast<float>(tiles::kDesignTileSize) * scale),
          std::lround(kStyleMargin * scale)};
}

onnx::ModelProto buildTileModel(const Design& design, StyleSize size, TileShape shape) {
  modelkit::GraphBuilder g{std::string(design.name), styleScale(size)};
  // Names and shapes are taken from the metadata, so graph and bundle cannot disagree. The order
  // matters: the first input is the tile with its margin, the second the surround.
  const auto features = tileMetadataFor(design, size, shape).inputs;
  const auto image = modelkit::blocks::fromBytes(g, g.input(features[0].name, features[0].shape));
  const auto surround =
      modelkit::blocks::fromBytes(g, g.input(features[1].name, features[1].shape));
  // Has to happen before the body runs, because the body receives only the builder and the tile
  // and can reach the surround no other way. Of the three byte channels the first two are used.
  g.setSurround(g.sliceChannels(surround, 0, 2));
  const auto drawn = design.body(g, image);
  // The margin is real picture supplied by the caller, so nothing is padded; cutting it off leaves
  // exactly shape.side pixels each way.
  const auto tile = g.crop(drawn, shape.margin, shape.margin, shape.side, shape.side);
  modelkit::blocks::toBytes(g, tile, std::string(outputName(design.kind)));
  return g.model(std::string(design.description));
}

modelkit::Metadata tileMetadataFor(const Design& design, StyleSize size, TileShape shape) {
  // The margin counts on both sides: a margin of 64 makes each input 128 pixels wider and higher
  // than the output.
  const std::int64_t framed = shape.side + 2 * shape.margin;
  modelkit::Metadata m;
  m.name = bundleName(design, size);
  m.description = design.description;
  m.license = kLicense;
  m.inputs.push_back({std::string(kStyleInputFeature), {1, 3, framed, framed}});
  m.inputs.push_back({std::string(kSurroundFeature), {1, 3, framed, framed}});
  m.outputs.push_back({std::string(outputName(design.kind)), {1, 3, shape.side, shape.side}});
  return m;
}

modelkit::Metadata metadataFor(const Design& design, const onnx::ModelProto& model,
                               StyleSize size) {
  modelkit::Metadata m;
  // Describes the model from buildModel, so the tile suffix that bundleName may add is left out.
  m.name = std::string(design.name) +
           std::string(design.kind == DesignKind::Style ? size.suffix : std::string_view());
  m.description = design.description;
  m.license = kLicense;
  m.inputs.push_back(inputFeature(design.kind, size));
  const auto& out = model.graph().output(0);
  modelkit::Shape shape{};
  // The output shape is read from the finished graph, so the enlarged size needs no separate rule.
  // The loop relies on an output with four fixed dimensions; a symbolic one would read as 0.
  for (int d = 0; d < 4; ++d) {
    shape[static_cast<std::size_t>(d)] = out.type().tensor_type().shape().dim(d).dim_value();
  }
  m.outputs.push_back({out.name(), shape});
  return m;
}

}  // namespace drawlume::models
