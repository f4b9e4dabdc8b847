#pragma once

#include <opencv2/core.hpp>

namespace drawlume::bench {

// 4032 × 3024 BGRA pixels: smooth colour ramps with some noise, so a photo-sized picture has a
// phone photo's detail (and its JPEG a realistic size).
cv::Mat phonePhotoPixels();

}  // namespace drawlume::bench
