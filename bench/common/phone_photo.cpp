/*
 * Fills the matrix with noise, then adds position-dependent ramps.
 */
#include "bench/common/phone_photo.h"

namespace drawlume::bench {

cv::Mat phonePhotoPixels() {
  cv::Mat pixels(3024, 4032, CV_8UC4);
  cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(40));
  for (int y = 0; y < pixels.rows; ++y) {
    auto* row = pixels.ptr<cv::Vec4b>(y);
    for (int x = 0; x < pixels.cols; ++x) {
      // Blue peaks at 4031 / 20 + 39 = 240, so no ramp clips; alpha saturates at 255 whatever its
      // noise.
      row[x] += cv::Vec4b(static_cast<uchar>(x / 20), static_cast<uchar>(y / 16),
                          static_cast<uchar>((x + y) / 40), 255);
    }
  }
  return pixels;
}

}  // namespace drawlume::bench
