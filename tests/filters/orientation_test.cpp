// The monochrome finish and the versions are shown as upright pictures, so their pixels must be
// turned the way the source is displayed; a portrait phone photo (stored sideways with an
// orientation flag) must not come out lying on its side. Filters keep the flag instead.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "filters/filters_helper.h"
#include "filters/version_filter.h"

namespace drawlume {
namespace {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

struct OrientationCase {
  Orientation orientation;
  Corner white;  // where the stored top-left mark is seen
  Corner grey;   // where the stored top-right mark is seen
};

// The EXIF meaning of each flag, for a picture with a white mark in its stored top-left corner
// and a grey mark in its stored top-right corner.
constexpr OrientationCase kCases[] = {
    {Orientation::Up, Corner::TopLeft, Corner::TopRight},
    {Orientation::UpMirrored, Corner::TopRight, Corner::TopLeft},
    {Orientation::Down, Corner::BottomRight, Corner::BottomLeft},
    {Orientation::DownMirrored, Corner::BottomLeft, Corner::BottomRight},
    {Orientation::LeftMirrored, Corner::TopLeft, Corner::BottomLeft},
    {Orientation::Right, Corner::TopRight, Corner::BottomRight},
    {Orientation::RightMirrored, Corner::BottomRight, Corner::TopRight},
    {Orientation::Left, Corner::BottomLeft, Corner::TopLeft},
};

void PrintTo(const OrientationCase& c, std::ostream* out) {
  *out << "EXIF orientation " << static_cast<int>(c.orientation);
}

constexpr int kStoredWidth = 13;
constexpr int kStoredHeight = 7;

ImagePtr cornerMarkedPhoto(Orientation orientation) {
  cv::Mat pixels(kStoredHeight, kStoredWidth, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  pixels(cv::Rect(0, 0, 3, 3)).setTo(cv::Scalar(255, 255, 255, 255));
  pixels(cv::Rect(kStoredWidth - 3, 0, 3, 3)).setTo(cv::Scalar(128, 128, 128, 255));
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(pixels, true), 3.0,
                                       orientation);
}

int brightnessAt(const cv::Mat& pixels, Corner corner) {
  const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
  const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
  return pixels.at<cv::Vec4b>(bottom ? pixels.rows - 1 : 0, right ? pixels.cols - 1 : 0)[1];
}

void expectUprightAsDisplayed(const ImagePtr& result, const OrientationCase& c) {
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->scale(), 1.0);
  EXPECT_EQ(result->orientation(), Orientation::Up);
  const bool turned = swapsAxes(c.orientation);
  EXPECT_EQ(result->storedWidth(), turned ? kStoredHeight : kStoredWidth);
  EXPECT_EQ(result->storedHeight(), turned ? kStoredWidth : kStoredHeight);
  const cv::Mat pixels = result->storedPixels();
  for (const Corner corner : {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft,
                              Corner::BottomRight}) {
    const int value = brightnessAt(pixels, corner);
    if (corner == c.white) {
      EXPECT_GT(value, 220) << "white mark missing at corner " << static_cast<int>(corner);
    } else if (corner == c.grey) {
      EXPECT_GT(value, 30) << "grey mark missing at corner " << static_cast<int>(corner);
      EXPECT_LT(value, 220) << "grey mark missing at corner " << static_cast<int>(corner);
    } else {
      EXPECT_LT(value, 30) << "unmarked corner " << static_cast<int>(corner) << " is lit";
    }
  }
}

class OrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationTest, MonochromeFinishComesOutUpright) {
  expectUprightAsDisplayed(FiltersHelper::applyNoir(*cornerMarkedPhoto(GetParam().orientation)),
                           GetParam());
}

TEST_P(OrientationTest, VersionComesOutUpright) {
  expectUprightAsDisplayed(applyVersionFilter(3, *cornerMarkedPhoto(GetParam().orientation)),
                           GetParam());
}

TEST_P(OrientationTest, FilterKeepsStoredPixelsAndFlag) {
  const ImagePtr photo = cornerMarkedPhoto(GetParam().orientation);
  const ImagePtr result = FiltersHelper::applyFilter(FilterTypes::CIPhotoEffectNoir, photo);
  EXPECT_EQ(result->orientation(), GetParam().orientation);
  EXPECT_EQ(result->scale(), 3.0);
  EXPECT_EQ(result->storedWidth(), kStoredWidth);
  EXPECT_GT(brightnessAt(result->storedPixels(), Corner::TopLeft), 220);
}

INSTANTIATE_TEST_SUITE_P(ExifFlags, OrientationTest, ::testing::ValuesIn(kCases),
                         [](const auto& instance) {
                           return "Flag" + std::to_string(static_cast<int>(instance.param.orientation));
                         });

}  // namespace
}  // namespace drawlume
