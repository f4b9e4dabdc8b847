#pragma once

#include <array>
#include <string_view>

// What a model bundle's file holds, as the generator writes it and the engine reads it. Only the
// standard library is used, so the model generator can include it too.

namespace drawlume {

// Style models take the photo as `image` and give the look as `stylizedImage`.
inline constexpr std::string_view kStyleInputFeature = "image";
inline constexpr std::string_view kStyleOutputFeature = "stylizedImage";

// The enhancement model run after every style.
inline constexpr std::string_view kEnhanceModelName = "enhance";
inline constexpr std::string_view kEnhanceInputFeature = "input";
inline constexpr std::string_view kEnhanceOutputFeature = "activation_out";

// A working size the style models are also built for: the side of the square input in pixels
// and the suffix that joins the model's name to make the bundle's ("" for the standard 512).
// Larger sizes draw the same look with every feature in proportion.
struct StyleSize {
  std::string_view suffix;
  int side;
};
inline constexpr int kStandardStyleSide = 512;
inline constexpr StyleSize kStandardStyleSize{"", kStandardStyleSide};
inline constexpr StyleSize kHighStyleSize{"-2048", 2048};
inline constexpr StyleSize kFullStyleSize{"-4096", 4096};
inline constexpr std::array kStyleSizes{kStandardStyleSize, kHighStyleSize, kFullStyleSize};

// At the larger sizes most looks also have a tile model, whose bundle name ends in kTiledSuffix
// after the size's suffix. It takes a tile with its margin as `image` and, as `surround`, the
// whole picture's lighting over the same pixels: in red its lightness blurred with a Gaussian of
// kSurroundSigma working-copy pixels, in green the whole picture's mean lightness.
inline constexpr std::string_view kTiledSuffix = "-tiled";
inline constexpr std::string_view kSurroundFeature = "surround";
inline constexpr float kSurroundSigma = 24.0f;

}  // namespace drawlume
