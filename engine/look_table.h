#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The sketch and colour looks, in the order the editor shows them: the one table the catalogue,
// the model wrappers, the model generator, the picker and the command line read. Only the standard
// library is used, so the model generator can include it too.
//
// Each row: the name (also the name of the model bundle that draws the look and of its thumbnail,
// letter for letter), whether the editor puts the monochrome finish on the result, whether the
// picker shows the look, a short title a person reads and a one-line description. A name may occur
// in both tabs; both then run the same model.

#define DRAWLUME_SKETCH_LOOKS(X) \
  X(Sketch_2, false, true, "Graphite", \
    "Pencil drawing with clean contours, soft shading and paper grain") \
  X(Sketch_cartoon_MyStyleTransfer_lite_curve, false, true, "Cartoon", \
    "Flat posterised colours with smooth dark outlines") \
  X(Sketch_MyStyleTransfer_proper_lines, false, true, "Ink lines", \
    "Bold black contour lines on white paper") \
  X(Sketch_MyStyleTransfer_lite_colors, false, true, "Coloured pencil", \
    "Light pencil hatching over pale washed colours") \
  X(Color_Sketch_Lady_Face_Shade, true, true, "Soft portrait", \
    "Grey pencil portrait with soft shading and deep shadows") \
  X(Cat_Gradient_Style_Sketch, true, true, "Fur strokes", \
    "Grey sketch shaded with fine fur-like strokes") \
  X(Sketch_Lite_shade, false, true, "Light pencil", \
    "Airy pencil shading with low contrast") \
  X(Sketch_medium_shade_vertical, false, true, "Vertical hatching", \
    "Medium graphite drawing shaded with vertical strokes") \
  X(Sketch_Curl_Animal_Hair, true, true, "Fur curls", \
    "Black and white drawing of curly hair-like strokes") \
  X(horse_single_small_design_curls, true, true, "Curl fill", \
    "Black and white fill of small curls, denser in the dark parts") \
  X(modified_model, false, true, "Charcoal", \
    "Bold charcoal drawing with deep blacks") \
  X(ColorFul_Rounded_Art, true, true, "Halftone", \
    "Black and white pop-art mosaic of round dots")

#define DRAWLUME_COLOR_LOOKS(X) \
  X(Blue_Feather_Curve, false, true, "Blue feathers", \
    "Blue-toned drawing of curved, feather-like strokes") \
  X(ColorFul_Rounded_Art, false, true, "Pop-art dots", \
    "Bright colours with round halftone dots and bold outlines") \
  X(Cat_Gradient_Style_Sketch, false, true, "Sunset gradient", \
    "Warm orange-to-purple gradient with fur-like strokes") \
  X(Stone_Color_Gradient, false, false, "Stone", \
    "Warm colours over a cracked-stone texture") \
  X(Color_Sketch_Lady_Face_Shade, false, true, "Coloured portrait", \
    "Coloured portrait sketch with soft face shading") \
  X(Color_Sketch_People_Shade, false, true, "Warm sketch", \
    "Coloured sketch with warm skin shading") \
  X(Sketch_Curl_Design_Best, false, true, "Coloured curls", \
    "Coloured drawing filled with decorative curls") \
  X(Colorful_Leafs_Shade_50_2, false, true, "Leaves", \
    "Pale colours shaded with scattered colourful leaves") \
  X(Sketch_People_Shade, false, true, "Sepia", \
    "Warm sepia sketch with brown hatching") \
  X(Curl_ColorPaper_Pattern, false, true, "Curls on paper", \
    "Curl strokes over warm coloured paper") \
  X(Fish_small_design_curls, false, true, "Fish scales", \
    "Small curls laid out as fish scales") \
  X(Pink_Rose_Style, false, true, "Rose paint", \
    "Painterly picture in a pink and rose palette") \
  X(Pink_Shine_Gradient, false, true, "Pink shine", \
    "Glossy pink gradient map with shining highlights") \
  X(Sketch_Curl_Animal_Hair, false, true, "Hair curls", \
    "Curly hair-like strokes in soft colour") \
  X(Sketch_Curl_Lady_Face, false, true, "Brown ink", \
    "Figure drawn with curly brown ink strokes") \
  X(Golden_Sketch_1, false, true, "Golden ink", \
    "Golden ink lines on a dark ground")

namespace drawlume {

enum class LookTab { Sketch, Color };

struct LookRow {
  std::string_view name;
  LookTab tab;
  bool monochromeFinish;
  bool shown;
  std::string_view title;
  std::string_view description;
};

namespace look_table_detail {

#define DRAWLUME_SKETCH_ROW(name, finish, shown, title, description) \
  LookRow{#name, LookTab::Sketch, finish, shown, title, description},
#define DRAWLUME_COLOR_ROW(name, finish, shown, title, description) \
  LookRow{#name, LookTab::Color, finish, shown, title, description},
inline constexpr std::array kSketch{DRAWLUME_SKETCH_LOOKS(DRAWLUME_SKETCH_ROW)};
inline constexpr std::array kColor{DRAWLUME_COLOR_LOOKS(DRAWLUME_COLOR_ROW)};
#undef DRAWLUME_SKETCH_ROW
#undef DRAWLUME_COLOR_ROW

// Every row of both tabs, sketch first.
inline constexpr auto kAll = [] {
  std::array<LookRow, kSketch.size() + kColor.size()> rows{};
  std::ranges::copy(kColor, std::ranges::copy(kSketch, rows.begin()).out);
  return rows;
}();

constexpr bool firstWithName(std::size_t index) {
  for (std::size_t i = 0; i < index; ++i) {
    if (kAll[i].name == kAll[index].name) return false;
  }
  return true;
}

constexpr std::size_t distinctNameCount() {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kAll.size(); ++i) count += firstWithName(i) ? 1 : 0;
  return count;
}

}  // namespace look_table_detail

// The rows of one tab, in the editor's order.
constexpr std::span<const LookRow> looksOfTab(LookTab tab) {
  if (tab == LookTab::Sketch) return look_table_detail::kSketch;
  return look_table_detail::kColor;
}

// The style models the looks run, each once, in the order the tabs first name them.
inline constexpr auto kStyleModelNames = [] {
  using namespace look_table_detail;
  std::array<std::string_view, distinctNameCount()> names{};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kAll.size(); ++i) {
    if (firstWithName(i)) names[next++] = kAll[i].name;
  }
  return names;
}();

// Where `name` stands in kStyleModelNames; kStyleModelNames.size() for a name that is not there.
constexpr std::size_t styleModelIndex(std::string_view name) {
  return static_cast<std::size_t>(std::ranges::find(kStyleModelNames, name) -
                                  kStyleModelNames.begin());
}

// The row that describes a model on its own: the first row with its name that has no finish.
constexpr const LookRow& modelLook(std::string_view name) {
  for (const LookRow& row : look_table_detail::kAll) {
    if (row.name == name && !row.monochromeFinish) return row;
  }
  for (const LookRow& row : look_table_detail::kAll) {
    if (row.name == name) return row;
  }
  return look_table_detail::kAll.front();
}

}  // namespace drawlume
