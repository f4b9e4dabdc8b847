/*
 * Runs drawing callbacks against a zeroed, fully transparent BGRA canvas and wraps the pixels as
 * an image. The constructor fixes the pixel size once, and each `image` call allocates its own
 * canvas, so calls share no pixels.
 */
#include "platform/imaging/offscreen_renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace drawlume {

namespace {

// Rounds halves away from zero: 10.5 points at scale 1 give 11 pixels, while 0.3 gives 0 and is
// raised to 1.
int pixelsFor(double points, double scale) {
  return std::max(1, static_cast<int>(std::lround(points * scale)));
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(Size size, double scale)
    : scale_(scale),
      pixelWidth_(pixelsFor(size.width, scale)),
      pixelHeight_(pixelsFor(size.height, scale)) {
  assert(scale > 0);
}

ImagePtr OffscreenRenderer::image(const std::function<void(const BitmapContext&)>& actions) const {
  cv::Mat canvas(pixelHeight_, pixelWidth_, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  // The context draws straight into the canvas memory, so `actions` must not keep it after
  // returning.
  const auto context = BitmapContext::create(canvas.data, canvas.cols, canvas.rows, 8, canvas.step,
                                             ColorSpace::DeviceRGB, BitmapLayout::StraightBGRA);
  assert(context);
  actions(*context);
  // Knowing the result is opaque lets every later draw of it skip the alpha handling.
  cv::Mat alpha;
  cv::extractChannel(canvas, alpha, 3);
  double minAlpha = 0;
  cv::minMaxLoc(alpha, &minAlpha);
  const bool opaque = minAlpha >= 255;
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(canvas), opaque),
                                       scale_);
}

}  // namespace drawlume
