/*
 * Paints the fixture picture row by row from three bands: a hue sweep, a strip of colour patches
 * and a strip of skin tones. The sweep is computed once as its own image, while the patches are
 * looked up per pixel. Everything follows from the size and the translucent flag, so repeated
 * calls give identical pixels.
 */
#include "tests/filters/fixture_photo.h"

#include <algorithm>
#include <array>

#include <opencv2/imgproc.hpp>

namespace drawlume::testing {

namespace {

using Bgr = std::array<int, 3>;

// Primaries, secondaries and greys, as blue, green, red.
constexpr std::array<Bgr, 12> kPatches{{{0, 0, 0},       {64, 64, 64},   {128, 128, 128},
                                        {192, 192, 192}, {255, 255, 255}, {40, 40, 200},
                                        {40, 180, 40},   {200, 60, 30},   {40, 200, 220},
                                        {200, 50, 200},  {210, 200, 40},  {20, 90, 150}}};
// Skin tones from pale to deep, as blue, green, red.
constexpr std::array<Bgr, 6> kSkin{{{189, 205, 242},
                                    {150, 180, 226},
                                    {116, 150, 205},
                                    {84, 120, 170},
                                    {60, 86, 126},
                                    {40, 56, 84}}};

// Hue across, brightness falling from the top row to the bottom row.
cv::Mat hueSweep(int width, int height) {
  cv::Mat hsv(height, width, CV_8UC3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // OpenCV keeps 8-bit hue in half degrees, hence 0 to 179. The max avoids dividing by zero
      // when the sweep is one pixel wide or high.
      hsv.at<cv::Vec3b>(y, x) = {static_cast<uchar>((179 * x) / std::max(1, width - 1)), 200,
                                 static_cast<uchar>(255 - (255 * y) / std::max(1, height - 1))};
    }
  }
  cv::Mat bgr;
  cv::cvtColor(hsv, bgr, cv::COLOR_HSV2BGR);
  cv::Mat bgra;
  cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
  return bgra;
}

template <std::size_t N>
cv::Vec4b patch(const std::array<Bgr, N>& patches, int x, int width) {
  // Splits the width into N near-equal steps: with 12 patches over 64 columns, x 5 gives 0, x 6
  // gives 1 and x 63 gives 11. Widths below N skip some patches.
  const auto& c = patches[std::min<std::size_t>(N - 1, static_cast<std::size_t>(x) * N / width)];
  return {static_cast<uchar>(c[0]), static_cast<uchar>(c[1]), static_cast<uchar>(c[2]), 255};
}

}  // namespace

std::shared_ptr<const Bitmap> makeFixturePhoto(int width, int height, bool translucent) {
  cv::Mat pixels(height, width, CV_8UC4);
  // For height 48 the sweep takes rows 0 to 23, the patches 24 to 35 and the skin tones 36 to 47.
  // Height 1 leaves the sweep alone.
  const int sweepRows = std::max(1, height / 2);
  const int patchRows = std::max(sweepRows, (3 * height) / 4);
  const cv::Mat sweep = hueSweep(width, sweepRows);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      cv::Vec4b pixel = y < sweepRows    ? sweep.at<cv::Vec4b>(y, x)
                        : y < patchRows ? patch(kPatches, x, width)
                                        : patch(kSkin, x, width);
      if (translucent) pixel[3] = static_cast<uchar>(255 - (191 * x) / std::max(1, width - 1));
      pixels.at<cv::Vec4b>(y, x) = pixel;
    }
  }
  return std::make_shared<const Bitmap>(std::move(pixels), !translucent);
}

}  // namespace drawlume::testing
