/*
 * Validates the requested rectangle, allocates the output and finds the part the picture covers,
 * so that both renderers share the same limits and clearing.
 */
#include "platform/effects/render_target.h"

#include <algorithm>
#include <string>

namespace drawlume {

namespace {

PixelRect intersection(PixelRect a, PixelRect b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet get size 0, not a negative one: columns 0 to 10 against 20 to 30
  // give 10 - 20, raised to 0.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

std::expected<RenderTarget, std::string> makeRenderTarget(const EffectImage& image,
                                                          PixelRect rect) {
  if (rect.width <= 0 || rect.height <= 0) {
    return std::unexpected(std::string("nothing to render: the area is empty"));
  }
  if (rect.width > kMaxRenderSide || rect.height > kMaxRenderSide) {
    return std::unexpected(std::to_string(rect.width) + " × " + std::to_string(rect.height) +
                           " pixels is too large to render (the longest side is " +
                           std::to_string(kMaxRenderSide) + " pixels)");
  }
  const PixelRect covered = intersection(rect, image.extent());
  cv::Mat pixels(rect.height, rect.width, CV_8UC4);
  // A new cv::Mat is uninitialised and the renderers write only the covered part; clearing is
  // skipped when that part is everything.
  if (covered != rect) pixels.setTo(cv::Scalar::all(0));
  return RenderTarget{std::move(pixels), covered, image.isOpaque() && covered == rect};
}

}  // namespace drawlume
