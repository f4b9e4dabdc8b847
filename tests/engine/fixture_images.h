#pragma once

#include <opencv2/core.hpp>

#include "platform/imaging/image.h"

namespace drawlume::testing {

// Corner colours of the marked fixture, in BGRA.
inline const cv::Vec4b kTopLeft{0, 0, 255, 255};       // red
inline const cv::Vec4b kTopRight{0, 255, 0, 255};      // green
inline const cv::Vec4b kBottomLeft{255, 0, 0, 255};    // blue
inline const cv::Vec4b kBottomRight{0, 255, 255, 255}; // yellow

// A grey picture whose four corner quadrants carry distinct colours.
ImagePtr cornerMarkedImage(int width, int height, double scale = 1.0,
                           Orientation orientation = Orientation::Up);

// One colour all over.
ImagePtr uniformImage(int width, int height, cv::Vec4b bgra);

// R, G, B of pixel (x, y) in an A R G B buffer's locked memory.
cv::Vec3b rgbAt(const cv::Mat& argb, int x, int y);

}  // namespace drawlume::testing
