#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

namespace drawlume {

// One entry of the style picker as it is drawn: the white "T-<row>" label, the thumbnail above it
// (where there is one) and a frame. The picker keeps one cell and reuses it for every entry it
// paints, so a cell must show nothing of the entry painted before it.
struct MyCollectionViewCell {
  QString title;
  QPixmap image;
  int borderWidth = 0;
  QColor borderColor = Qt::transparent;

  // Forgets the picture of the previous entry.
  void prepareForReuse() { image = QPixmap(); }
};

inline constexpr int kCellBorderWidth = 3;
inline constexpr int kCellCornerRadius = 10;

// A named picture, null when there is none.
using ImageLookup = std::function<QPixmap(const QString& name)>;

// Configures `cell` for `row` of the tab `segment`: the label "T-<row>", the thumbnail of that
// name if the lookup has one (otherwise the cell's picture is left as it is, empty after reuse),
// and a 3-point frame, in `theme` on the selected row and clear elsewhere.
void configureCell(MyCollectionViewCell& cell, int segment, std::int64_t row,
                   std::int64_t selectedFilterIndex, const ImageLookup& lookup,
                   const std::optional<QColor>& theme);

// Draws the cell into `bounds`: the label centred, the picture covering the rounded square with
// its aspect ratio kept (the excess cropped), the frame on top.
void paintCell(QPainter& painter, const QRect& bounds, const MyCollectionViewCell& cell);

}  // namespace drawlume
