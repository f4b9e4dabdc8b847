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
// in both tabs; both then run the same model. The titles and descriptions are marked for Qt's
// translation tools (the program translates them where it shows them); where Qt is not included
// the mark is only its text, defined exactly as Qt defines it.

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

#define DRAWLUME_SKETCH_LOOKS(X) \
  X(Sketch_2, false, true, QT_TRANSLATE_NOOP("LookTitle", "Graphite"), \
    QT_TRANSLATE_NOOP("LookDescription", \
                      "Pencil drawing with clean contours, soft shading and paper grain")) \
  X(Sketch_cartoon_MyStyleTransfer_lite_curve, false, true, \
    QT_TRANSLATE_NOOP("LookTitle", "Cartoon"), \
    QT_TRANSLATE_NOOP("LookDescription", "Flat posterised colours with smooth dark outlines")) \
  X(Sketch_MyStyleTransfer_proper_lines, false, true, QT_TRANSLATE_NOOP("LookTitle", "Ink lines"), \
    QT_TRANSLATE_NOOP("LookDescription", "Bold black contour lines on white paper")) \
  X(Sketch_MyStyleTransfer_lite_colors, false, true, \
    QT_TRANSLATE_NOOP("LookTitle", "Coloured pencil"), \
    QT_TRANSLATE_NOOP("LookDescription", "Light pencil hatching over pale washed colours")) \
  X(Color_Sketch_Lady_Face_Shade, true, true, QT_TRANSLATE_NOOP("LookTitle", "Soft portrait"), \
    QT_TRANSLATE_NOOP("LookDescription", \
                      "Grey pencil portrait with soft shading and deep shadows")) \
  X(Cat_Gradient_Style_Sketch, true, true, QT_TRANSLATE_NOOP("LookTitle", "Fur strokes"), \
    QT_TRANSLATE_NOOP("LookDescription", "Grey sketch shaded with fine fur-like strokes")) \
  X(Sketch_Lite_shade, false, true, QT_TRANSLATE_NOOP("LookTitle", "Light pencil"), \
    QT_TRANSLATE_NOOP("LookDescription", "Airy pencil shading with low contrast")) \
  X(Sketch_medium_shade_vertical, false, true, \
    QT_TRANSLATE_NOOP("LookTitle", "Vertical hatching"), \
    QT_TRANSLATE_NOOP("LookDescription", "Medium graphite drawing shaded with vertical strokes")) \
  X(Sketch_Curl_Animal_Hair, true, true, QT_TRANSLATE_NOOP("LookTitle", "Fur curls"), \
    QT_TRANSLATE_NOOP("LookDescription", "Black and white drawing of curly hair-like strokes")) \
  X(horse_single_small_design_curls, true, true, QT_TRANSLATE_NOOP("LookTitle", "Curl fill"), \
    QT_TRANSLATE_NOOP("LookDescription", \
                      "Black and white fill of small curls, denser in the dark parts")) \
  X(modified_model, false, true, QT_TRANSLATE_NOOP("LookTitle", "Charcoal"), \
    QT_TRANSLATE_NOOP("LookDescription", "Bold charcoal drawing with deep blacks")) \
  X(ColorFul_Rounded_Art, true, true, QT_TRANSLATE_NOOP("LookTitle", "Halftone"), \
    QT_TRANSLATE_NOOP("LookDescription", "Black and white pop-art mosaic of round dots"))

#define DRAWLUME_COLOR_LOOKS(X) \
  X(Blue_Feather_Curve, false, true, QT_TRANSLATE_NOOP("LookTitle", "Blue feathers"), \
    QT_TRANSLATE_NOOP("LookDescription", "Blue-toned drawing of curved, feather-like strokes")) \
  X(ColorFul_Rounded_Art, false, true, QT_TRANSLATE_NOOP("LookTitle", "Pop-art dots"), \
    QT_TRANSLATE_NOOP("LookDescription", \
                      "Bright colours with round halftone dots and bold outlines")) \
  X(Cat_Gradient_Style_Sketch, false, true, QT_TRANSLATE_NOOP("LookTitle", "Sunset gradient"), \
    QT_TRANSLATE_NOOP("LookDescription", "Warm orange-to-purple gradient with fur-like strokes")) \
  X(Stone_Color_Gradient, false, false, QT_TRANSLATE_NOOP("LookTitle", "Stone"), \
    QT_TRANSLATE_NOOP("LookDescription", "Warm colours over a cracked-stone texture")) \
  X(Color_Sketch_Lady_Face_Shade, false, true, \
    QT_TRANSLATE_NOOP("LookTitle", "Coloured portrait"), \
    QT_TRANSLATE_NOOP("LookDescription", "Coloured portrait sketch with soft face shading")) \
  X(Color_Sketch_People_Shade, false, true, QT_TRANSLATE_NOOP("LookTitle", "Warm sketch"), \
    QT_TRANSLATE_NOOP("LookDescription", "Coloured sketch with warm skin shading")) \
  X(Sketch_Curl_Design_Best, false, true, QT_TRANSLATE_NOOP("LookTitle", "Coloured curls"), \
    QT_TRANSLATE_NOOP("LookDescription", "Coloured drawing filled with decorative curls")) \
  X(Colorful_Leafs_Shade_50_2, false, true, QT_TRANSLATE_NOOP("LookTitle", "Leaves"), \
    QT_TRANSLATE_NOOP("LookDescription", "Pale colours shaded with scattered colourful leaves")) \
  X(Sketch_People_Shade, false, true, QT_TRANSLATE_NOOP("LookTitle", "Sepia"), \
    QT_TRANSLATE_NOOP("LookDescription", "Warm sepia sketch with brown hatching")) \
  X(Curl_ColorPaper_Pattern, false, true, QT_TRANSLATE_NOOP("LookTitle", "Curls on paper"), \
    QT_TRANSLATE_NOOP("LookDescription", "Curl strokes over warm coloured paper")) \
  X(Fish_small_design_curls, false, true, QT_TRANSLATE_NOOP("LookTitle", "Fish scales"), \
    QT_TRANSLATE_NOOP("LookDescription", "Small curls laid out as fish scales")) \
  X(Pink_Rose_Style, false, true, QT_TRANSLATE_NOOP("LookTitle", "Rose paint"), \
    QT_TRANSLATE_NOOP("LookDescription", "Painterly picture in a pink and rose palette")) \
  X(Pink_Shine_Gradient, false, true, QT_TRANSLATE_NOOP("LookTitle", "Pink shine"), \
    QT_TRANSLATE_NOOP("LookDescription", "Glossy pink gradient map with shining highlights")) \
  X(Sketch_Curl_Animal_Hair, false, true, QT_TRANSLATE_NOOP("LookTitle", "Hair curls"), \
    QT_TRANSLATE_NOOP("LookDescription", "Curly hair-like strokes in soft colour")) \
  X(Sketch_Curl_Lady_Face, false, true, QT_TRANSLATE_NOOP("LookTitle", "Brown ink"), \
    QT_TRANSLATE_NOOP("LookDescription", "Figure drawn with curly brown ink strokes")) \
  X(Golden_Sketch_1, false, true, QT_TRANSLATE_NOOP("LookTitle", "Golden ink"), \
    QT_TRANSLATE_NOOP("LookDescription", "Golden ink lines on a dark ground"))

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
