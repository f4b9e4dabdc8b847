#pragma once

#include <optional>

#include <opencv2/core.hpp>

namespace drawlume {

// How stored pixels must be turned to be seen upright; the values are the EXIF orientation tags.
enum class Orientation : int {
  Up = 1,
  UpMirrored = 2,
  Down = 3,
  DownMirrored = 4,
  LeftMirrored = 5,
  Right = 6,
  RightMirrored = 7,
  Left = 8,
};

std::optional<Orientation> orientationFromExif(int tag);

// True for the four orientations that turn a picture by a quarter: width and height trade places.
bool swapsAxes(Orientation orientation);

// The stored pixels turned as `orientation` says, so that row 0 is the top of the picture as seen.
cv::Mat applyOrientation(const cv::Mat& stored, Orientation orientation);

}  // namespace drawlume
