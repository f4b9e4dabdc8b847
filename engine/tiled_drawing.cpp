/*
 * Runs a caller's drawing function over a picture piece by piece, so that one call sees a single
 * tile and its surroundings. For each tile of the grid, drawInTiles cuts the same enlarged region
 * out of every layer with framedRegion, passes the cut-outs to `draw`, and copies the part that
 * lies within the picture into the result. The first failure or a request to stop ends the run,
 * and the tiles already drawn are dropped with it.
 */
#include "engine/tiled_drawing.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace drawlume {

cv::Rect TileGrid::tile(int index) const {
  // With 3 columns and side 100, index 4 gives column 1, row 1, so the tile starts at (100, 100).
  // The division needs at least one column; an empty picture has a count of 0, so drawInTiles
  // never asks for a tile of it.
  const int column = index % columns();
  const int row = index / columns();
  return {column * side, row * side, side, side};
}

cv::Mat framedRegion(const cv::Mat& picture, cv::Rect region) {
  const cv::Rect inside = region & cv::Rect(0, 0, picture.cols, picture.rows);
  if (inside == region) return picture(region).clone();
  cv::Mat framed(region.size(), picture.type());
  const std::size_t pixelBytes = picture.elemSize();
  // The source column for each x is the same in all rows, so it is worked out once. In a picture 5
  // pixels wide, x = -1 reads column 1, x = -2 column 2 and x = 5 column 3.
  std::vector<int> columns(static_cast<std::size_t>(region.width));
  for (int x = 0; x < region.width; ++x) {
    columns[static_cast<std::size_t>(x)] =
        cv::borderInterpolate(region.x + x, picture.cols, cv::BORDER_REFLECT_101);
  }
  for (int y = 0; y < region.height; ++y) {
    const int from = cv::borderInterpolate(region.y + y, picture.rows, cv::BORDER_REFLECT_101);
    const std::uint8_t* source = picture.ptr<std::uint8_t>(from);
    std::uint8_t* target = framed.ptr<std::uint8_t>(y);
    for (int x = 0; x < region.width; ++x) {
      std::memcpy(target + static_cast<std::size_t>(x) * pixelBytes,
                  source + static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]) *
                               pixelBytes,
                  pixelBytes);
    }
  }
  return framed;
}

std::expected<cv::Mat, std::string> drawInTiles(std::span<const cv::Mat> layers, int side,
                                                int margin, const TileDraw& draw,
                                                const RenderControl& control) {
  // TileGrid divides by `side`, so zero has to be turned away before the grid is used.
  if (layers.empty() || side <= 0 || margin < 0) return std::unexpected(std::string("no tiles"));
  const cv::Mat& first = layers.front();
  for (const cv::Mat& layer : layers) {
    if (layer.size() != first.size()) {
      return std::unexpected(std::string("the layers of a tiled drawing differ in size"));
    }
  }
  const TileGrid grid{first.size(), side, margin};
  cv::Mat result(first.size(), first.type());
  std::vector<cv::Mat> framed(layers.size());
  for (int index = 0; index < grid.count(); ++index) {
    if (control.shouldStop()) return std::unexpected(std::string(kRenderCancelled));
    const cv::Rect tile = grid.tile(index);
    // The region keeps its full size at the picture's edges too, where framedRegion fills in the
    // outside, so `draw` gets one input size throughout: side 1024 with margin 64 gives 1152 ×
    // 1152.
    const cv::Rect around(tile.x - margin, tile.y - margin, side + 2 * margin, side + 2 * margin);
    for (std::size_t i = 0; i < layers.size(); ++i) framed[i] = framedRegion(layers[i], around);
    auto drawn = draw(framed);
    if (!drawn) return std::unexpected(drawn.error());
    if (drawn->size() != tile.size() || drawn->type() != result.type()) {
      return std::unexpected(std::string("a tile came back of another size or kind"));
    }
    // Tiles in the last column or row can reach past the picture, so their excess is cut off at
    // the right and bottom. A picture 1500 wide with side 1024 keeps 476 columns of its second
    // tile.
    const cv::Rect kept = tile & cv::Rect(0, 0, result.cols, result.rows);
    (*drawn)(cv::Rect(0, 0, kept.width, kept.height)).copyTo(result(kept));
    control.report(index + 1, grid.count());
  }
  return result;
}

}  // namespace drawlume
