// The tile driver: how a picture is cut, how a tile's surroundings are framed, that a local
// operation drawn in tiles equals the same operation drawn in one piece, and stopping and
// progress between tiles.
#include "engine/tiled_drawing.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace drawlume {
namespace {

// A picture size and tile side with the grid expected for them. Partial tiles count as whole ones,
// so the counts round up: 129 pixels in tiles of 64 need 3 columns, while 128 need 2.
struct GridCase {
  int width;
  int height;
  int side;
  int columns;
  int rows;
};

const GridCase kGridCases[] = {
    {1, 1, 64, 1, 1},     {13, 127, 64, 1, 2},    {128, 64, 64, 2, 1},
    {129, 1, 64, 3, 1},   {2048, 1536, 1152, 2, 2}, {1, 4096, 2304, 1, 2},
};

TEST(TileGrid, CoversThePictureOnceWithWholeTilesFromTheTopLeft) {
  for (const GridCase& c : kGridCases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const TileGrid grid{{c.width, c.height}, c.side, 8};
    EXPECT_EQ(grid.columns(), c.columns);
    EXPECT_EQ(grid.rows(), c.rows);
    // Counts for every pixel how many tiles contain it.
    cv::Mat covered = cv::Mat::zeros(c.height, c.width, CV_32S);
    for (int i = 0; i < grid.count(); ++i) {
      const cv::Rect tile = grid.tile(i);
      EXPECT_EQ(tile.width, c.side);
      EXPECT_EQ(tile.x % c.side, 0);
      EXPECT_EQ(tile.y % c.side, 0);
      // Tiles keep their full side and may stick out past the picture, so each is cut to the
      // picture's bounds before it marks the counter; a region outside the matrix would throw.
      covered(tile & cv::Rect(0, 0, c.width, c.height)) += 1;
    }
    double low = 0, high = 0;
    cv::minMaxLoc(covered, &low, &high);
    // A lowest count of 1 rules out gaps and a highest of 1 rules out overlaps.
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1);
  }
}

// A picture whose every pixel differs from its neighbours, so a wrong mirror shows.
cv::Mat numberedPicture(int width, int height, int channels = 3) {
  cv::Mat picture(height, width, CV_8UC(channels));
  // The upper bound is exclusive, so the values cover 0 to 255.
  cv::randu(picture, 0, 256);
  return picture;
}

TEST(FramedRegion, MirrorsAcrossThePicturesEdgesWhereverTheRegionIsCut) {
  const cv::Mat picture = numberedPicture(37, 23);
  constexpr int kBorder = 60;  // wider than the picture: the mirror folds back again
  cv::Mat whole;
  // This mirror does not repeat the edge pixel: the column left of column 0 shows column 1. In a
  // picture 37 wide, column −60 first mirrors to 60, which is past the right edge, and folds back
  // to 72 − 60 = 12.
  cv::copyMakeBorder(picture, whole, kBorder, kBorder, kBorder, kBorder, cv::BORDER_REFLECT_101);
  // The regions overlap corners and edges, lie wholly inside, cover the whole bordered picture (37
  // + 120 by 23 + 120), take only the last pixel, and lie entirely below the picture.
  const cv::Rect regions[] = {{-5, -5, 20, 20}, {30, 10, 30, 30}, {-60, -60, 157, 143},
                              {3, 4, 10, 10},   {36, 22, 1, 1},   {-1, 30, 5, 40}};
  for (const cv::Rect& region : regions) {
    SCOPED_TRACE(std::to_string(region.x) + "," + std::to_string(region.y));
    const cv::Mat framed = framedRegion(picture, region);
    // The bordered picture starts at (−60, −60) in the picture's coordinates, so the region moves
    // by the border to find its place in it.
    const cv::Mat expected = whole(region + cv::Point(kBorder, kBorder));
    EXPECT_EQ(cv::norm(framed, expected, cv::NORM_INF), 0);
  }
  const cv::Mat dot = numberedPicture(1, 1);
  const cv::Mat spread = framedRegion(dot, {-3, -3, 7, 7});
  EXPECT_EQ(cv::norm(spread, cv::Mat(7, 7, dot.type(), dot.at<cv::Vec3b>(0, 0)), cv::NORM_INF), 0)
      << "a one-pixel picture mirrors to itself";
}

// A local operation that reaches `reach` pixels: box blurs over zero padding, so a margin too
// narrow for it lets the tile's edge show.
cv::Mat locallyBlurred(const cv::Mat& framed, int reach) {
  cv::Mat blurred = framed.clone();
  // Each 3 × 3 pass carries a pixel's influence one pixel further, so the number of passes is the
  // reach.
  for (int pass = 0; pass < reach; ++pass) {
    cv::blur(blurred, blurred, {3, 3}, {-1, -1}, cv::BORDER_CONSTANT);
  }
  return blurred;
}

// Makes a tile callback that blurs the framed tile and cuts the margin off again: side 32 with
// margin 6 expects a frame of 44 × 44. The counter is held by pointer, so it must outlive the
// callback.
TileDraw blurDraw(int side, int margin, int reach, int* calls = nullptr) {
  return [=](std::span<const cv::Mat> framed) -> std::expected<cv::Mat, std::string> {
    if (calls) ++*calls;
    return locallyBlurred(framed[0], reach)(cv::Rect(margin, margin, side, side)).clone();
  };
}

// The operation drawn in one piece with the same framing around the whole picture.
cv::Mat onePiece(const cv::Mat& picture, int margin, int reach) {
  // The frame around the whole picture uses the same mirroring as the tiles, so any difference
  // comes from the cutting alone.
  const cv::Rect around(-margin, -margin, picture.cols + 2 * margin, picture.rows + 2 * margin);
  return locallyBlurred(framedRegion(picture, around), reach)(
             cv::Rect(margin, margin, picture.cols, picture.rows))
      .clone();
}

TEST(DrawInTiles, ALocalOperationInTilesEqualsItInOnePiece) {
  constexpr int kReach = 6;
  // The sizes cover tiles that stick out on both sides, a picture narrower than the margin, and
  // one that the tiles fill exactly.
  for (const cv::Size size : {cv::Size(200, 130), cv::Size(1, 70), cv::Size(64, 64)}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const cv::Mat picture = numberedPicture(size.width, size.height, 4);
    const std::array layers{picture};
    const auto tiled = drawInTiles(layers, 32, kReach, blurDraw(32, kReach, kReach), {});
    ASSERT_TRUE(tiled) << tiled.error();
    EXPECT_EQ(cv::norm(*tiled, onePiece(picture, kReach, kReach), cv::NORM_INF), 0);
  }
  // The same comparison finds the seams a margin narrower than the reach leaves.
  const cv::Mat picture = numberedPicture(200, 130, 4);
  const std::array layers{picture};
  // With a margin of 4 and a reach of 6, the zero padding beyond the frame affects the outer two
  // pixels of a tile. Without this check, a comparison blind to seams would pass above.
  const auto seamed = drawInTiles(layers, 32, kReach - 2, blurDraw(32, kReach - 2, kReach), {});
  ASSERT_TRUE(seamed);
  EXPECT_GT(cv::norm(*seamed, onePiece(picture, kReach, kReach), cv::NORM_INF), 0);
}

TEST(DrawInTiles, StopsBetweenTilesWhenAskedAndReportsEveryFinishedTile) {
  const cv::Mat picture = numberedPicture(100, 70);  // 4 × 3 tiles of 32
  const std::array layers{picture};
  std::vector<std::pair<int, int>> reports;
  int calls = 0;
  // Stopping depends on the reports themselves: after the fifth one the next question is answered
  // with yes, so the sixth tile must not be drawn.
  const RenderControl control{
      .cancelled = [&] { return reports.size() == 5; },
      .progress = [&](int done, int total) { reports.emplace_back(done, total); },
  };
  const auto stopped = drawInTiles(layers, 32, 2, blurDraw(32, 2, 1, &calls), control);
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error(), kRenderCancelled);
  EXPECT_EQ(calls, 5);
  ASSERT_EQ(reports.size(), 5u);
  // Reports count finished tiles from 1, and the total is that of the whole grid, 12, even in a
  // run that stops early.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(reports[static_cast<std::size_t>(i)], std::pair(i + 1, 12));

  reports.clear();
  // An empty cancelled function means the drawing is never asked to stop. The progress function
  // still writes to the same list, which is why the list was cleared first.
  const RenderControl watching{.cancelled = {}, .progress = control.progress};
  ASSERT_TRUE(drawInTiles(layers, 32, 2, blurDraw(32, 2, 1), watching));
  ASSERT_EQ(reports.size(), 12u);
  EXPECT_EQ(reports.back(), std::pair(12, 12));
}

TEST(DrawInTiles, FailsWithTheTilesReasonOrATileOfAnotherSize) {
  const cv::Mat picture = numberedPicture(50, 50);
  const std::array layers{picture};
  const TileDraw failing = [](std::span<const cv::Mat>) -> std::expected<cv::Mat, std::string> {
    return std::unexpected(std::string("model broke"));
  };
  EXPECT_EQ(drawInTiles(layers, 32, 2, failing, {}).error(), "model broke");
  const TileDraw small =
      [](std::span<const cv::Mat> framed) -> std::expected<cv::Mat, std::string> {
    // Returns 8 × 8 pixels where a tile of 32 × 32 is due, which must be an error and not a
    // picture with holes.
    return framed[0](cv::Rect(0, 0, 8, 8)).clone();
  };
  EXPECT_FALSE(drawInTiles(layers, 32, 2, small, {}));
  // Widths of 50 and 49 both need two columns of 32, so comparing tile counts would not notice the
  // difference; the sizes themselves have to match.
  const std::array unequal{picture, numberedPicture(49, 50)};
  EXPECT_FALSE(drawInTiles(unequal, 32, 2, blurDraw(32, 2, 1), {}));
}

}  // namespace
}  // namespace drawlume
