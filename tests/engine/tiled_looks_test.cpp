// Every look that High and Full draw in tiles gives the same picture in tiles as in one piece:
// the tile model the program ships against one built by the same design for a tile that holds the
// whole picture, both drawn through the engine from the same photo.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/detailed_drawing.h"
#include "models/designs/registry.h"
#include "models/kit/bundle.h"
#include "tests/support/temporary_folder.h"

namespace drawlume {
namespace {

using models::Design;

// A 2048 × 1536 photo with fine detail everywhere: a real photo enlarged, with the edges of a
// shapes pattern drawn over it so that every tile border crosses strokes and flat areas alike.
ImagePtr detailedPhoto() {
  const auto path = std::filesystem::path(DRAWLUME_MODEL_FIXTURES) / "animal.jpg";
  cv::Mat bgr = cv::imread(path.string(), cv::IMREAD_COLOR);
  if (bgr.empty()) return nullptr;
  cv::resize(bgr, bgr, {2048, 1536}, 0, 0, cv::INTER_CUBIC);
  for (int i = 0; i < 40; ++i) {
    const cv::Point centre{(i * 379) % 2048, (i * 211) % 1536};
    cv::circle(bgr, centre, 30 + (i * 37) % 140, cv::Scalar((i * 50) % 256, 90, 200 - i * 4),
               3 + i % 5, cv::LINE_AA);
  }
  cv::Mat bgra;
  cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(bgra), true));
}

class TiledLook : public ::testing::TestWithParam<const Design*> {};

TEST_P(TiledLook, InTilesEqualsInOnePiece) {
  const Design& design = *GetParam();
  const ImagePtr photo = detailedPhoto();
  ASSERT_TRUE(photo);
  const DetailPlan plan = detailPlan(DetailLevel::High, photo->size());
  ASSERT_EQ(plan.width, 2048);
  ASSERT_EQ(plan.height, 1536);
  const models::StyleSize size = models::kStyleSizes[1];
  ASSERT_EQ(size.side, plan.modelSide);
  const models::TileShape tile = models::tileShape(size);
  // The smallest whole number of tiles that holds the picture in one.
  const models::TileShape whole{(2048 + tile.side - 1) / tile.side * tile.side, tile.margin};
  testing::TemporaryFolder folder;
  ASSERT_TRUE(modelkit::writeBundle(folder.path(), models::buildTileModel(design, size, whole),
                                    models::tileMetadataFor(design, size, whole)));

  const auto tiled = drawDetailedLook(*photo, design.name, plan,
                                      ml::BundleLocator({DRAWLUME_MODEL_DIR}));
  const auto onePiece =
      drawDetailedLook(*photo, design.name, plan, ml::BundleLocator({folder.path()}));
  ASSERT_TRUE(tiled) << tiled.error().message;
  ASSERT_TRUE(onePiece) << onePiece.error().message;
  const cv::Mat a = (*tiled)->storedPixels();
  const cv::Mat b = (*onePiece)->storedPixels();
  ASSERT_EQ(a.size(), b.size());
  cv::Mat difference;
  cv::absdiff(a, b, difference);
  double largest = 0;
  cv::Point where;
  cv::minMaxLoc(difference.reshape(1), nullptr, &largest, nullptr, &where);
  if (largest > 1) {
    cv::imwrite((std::filesystem::temp_directory_path() /
                 (std::string(design.name) + "-tile-difference.png"))
                    .string(),
                difference * 40);
  }
  EXPECT_LE(largest, 1) << "at pixel " << where.x / 4 << ", " << where.y;
}

std::vector<const Design*> tiledDesigns() {
  std::vector<const Design*> tiled;
  for (const Design& design : models::allDesigns()) {
    if (design.kind == models::DesignKind::Style && design.tiled) tiled.push_back(&design);
  }
  return tiled;
}

std::string lookName(const ::testing::TestParamInfo<const Design*>& look) {
  return std::string(look.param->name);
}

INSTANTIATE_TEST_SUITE_P(Looks, TiledLook, ::testing::ValuesIn(tiledDesigns()), lookName);

}  // namespace
}  // namespace drawlume
