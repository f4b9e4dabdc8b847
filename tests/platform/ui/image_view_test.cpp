#include "platform/ui/image_view.h"

#include <cmath>
#include <memory>

#include <QApplication>
#include <QImage>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

namespace drawlume::ui {
namespace {

ImagePtr plainPicture(int storedWidth, int storedHeight, Orientation orientation,
                      cv::Scalar bgra = {90, 120, 200, 255}) {
  cv::Mat pixels(storedHeight, storedWidth, CV_8UC4, bgra);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(pixels), true),
                                       1.0, orientation);
}

struct FittingCase {
  const char* name;
  int storedWidth;
  int storedHeight;
  Orientation orientation;
  QSizeF view;
  qreal ratio;
};

class FittedPictures : public testing::TestWithParam<FittingCase> {};

// The fitted picture is made off the main thread so that the view can draw it as it is: it must
// have exactly the size the view draws the picture at, turned the way the view shows it.
TEST_P(FittedPictures, HaveTheSizeTheViewDrawsThePictureAt) {
  const FittingCase& c = GetParam();
  const ImagePtr picture = plainPicture(c.storedWidth, c.storedHeight, c.orientation);
  const DisplayPicture shown =
      makeDisplayPicture(*picture, {QSize(1920, 1080), c.view, c.ratio});

  const bool turned = swapsAxes(c.orientation);
  const double width = turned ? c.storedHeight : c.storedWidth;
  const double height = turned ? c.storedWidth : c.storedHeight;
  const double fit = std::min(c.view.width() / width, c.view.height() / height);
  const QSize expected(static_cast<int>(std::lround(width * fit * c.ratio)),
                       static_cast<int>(std::lround(height * fit * c.ratio)));
  ASSERT_FALSE(shown.fitted.isNull());
  EXPECT_EQ(shown.fitted.size(), expected);
  EXPECT_EQ(shown.fitted.devicePixelRatio(), c.ratio);
  EXPECT_LE(shown.display.width(), 1920);
  EXPECT_LE(shown.display.height(), 1080);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittedPictures,
    testing::Values(
        FittingCase{"Landscape", 4032, 3024, Orientation::Up, {800, 500}, 1.0},
        FittingCase{"LandscapeOnAHighDensityScreen", 4032, 3024, Orientation::Up, {800, 500}, 2.0},
        FittingCase{"StoredSidewaysShownUpright", 4032, 3024, Orientation::Right, {800, 500}, 1.0},
        FittingCase{"TallViewWidePicture", 3000, 1000, Orientation::Up, {300, 900}, 1.5},
        FittingCase{"SmallerThanTheViewIsEnlarged", 200, 100, Orientation::Up, {800, 600}, 1.0}),
    [](const testing::TestParamInfo<FittingCase>& param) { return std::string(param.param.name); });

TEST(FittedPictures, NoneWhenTheDisplayPictureAlreadyFitsOrTheViewHasNoSize) {
  const ImagePtr picture = plainPicture(800, 600, Orientation::Up);
  EXPECT_TRUE(makeDisplayPicture(*picture, {QSize(1920, 1080), {800, 600}, 1.0}).fitted.isNull());
  const DisplayPicture unsized = makeDisplayPicture(*picture, {QSize(1920, 1080), {}, 1.0});
  EXPECT_FALSE(unsized.display.isNull());
  EXPECT_TRUE(unsized.fitted.isNull());
}

QRgb middlePixel(ImageView& view) {
  const QImage drawn = view.grab().toImage();
  return drawn.pixel(drawn.width() / 2, drawn.height() / 2);
}

// A view draws the fitted picture it was handed while it keeps the size it was made for, and
// after a resize draws from the display picture again rather than a stretched stale one.
TEST(ImageViewDrawing, UsesTheFittedPictureOnlyForTheSizeItWasMadeFor) {
  ImageView view;
  view.resize(400, 300);
  view.show();
  const ImagePtr picture = plainPicture(1600, 1200, Orientation::Up, {0, 0, 255, 255});
  DisplayPicture shown = makeDisplayPicture(*picture, view.displayTarget(QSize(1920, 1080)));
  ASSERT_FALSE(shown.fitted.isNull());
  // A fitted picture of another colour shows which of the two the view drew.
  shown.fitted.fill(QColor(0, 255, 0));
  view.setImage(picture, shown);
  EXPECT_EQ(middlePixel(view), qRgb(0, 255, 0));

  view.resize(600, 450);
  QApplication::processEvents();
  EXPECT_EQ(middlePixel(view), qRgb(255, 0, 0));
}

}  // namespace
}  // namespace drawlume::ui
