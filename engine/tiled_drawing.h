#pragma once

#include <expected>
#include <functional>
#include <span>
#include <string>

#include <opencv2/core.hpp>

#include "engine/render_control.h"

namespace drawlume {

// A picture divided into square tiles of `side` pixels laid from its top-left corner; the last
// column and row may reach past the picture. Each tile is drawn with `margin` pixels around it.
struct TileGrid {
  cv::Size picture;
  int side = 0;
  int margin = 0;

  int columns() const { return (picture.width + side - 1) / side; }
  int rows() const { return (picture.height + side - 1) / side; }
  int count() const { return columns() * rows(); }
  // Tile `index` (row by row) as it lies in the picture, margin not included.
  cv::Rect tile(int index) const;
};

// `region` of `picture`, with the parts outside the picture mirrored across its edges (the
// outermost pixel not repeated), so a region framed this way depends on the picture alone and
// not on where the region was cut.
cv::Mat framedRegion(const cv::Mat& picture, cv::Rect region);

// Draws one tile: from each layer's framed region around the tile (side + 2 margin pixels square),
// the side × side result of the same type as the first layer.
using TileDraw = std::function<std::expected<cv::Mat, std::string>(std::span<const cv::Mat>)>;

// The picture the size of the layers drawn tile by tile by `draw` and put together. Asks `control`
// before every tile whether to stop (then fails with kRenderCancelled) and reports every finished
// tile; fails with draw's reason, or when a tile comes back of another size or type.
std::expected<cv::Mat, std::string> drawInTiles(std::span<const cv::Mat> layers, int side,
                                                int margin, const TileDraw& draw,
                                                const RenderControl& control);

}  // namespace drawlume
