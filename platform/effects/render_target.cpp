#include "platform/effects/render_target.h"

#include <algorithm>
#include <exception>

namespace drawlume {

namespace {

PixelRect intersection(PixelRect a, PixelRect b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

std::optional<RenderTarget> makeRenderTarget(const EffectImage& image, PixelRect rect) {
  if (rect.width <= 0 || rect.height <= 0 || rect.width > kMaxRenderSide ||
      rect.height > kMaxRenderSide) {
    return std::nullopt;
  }
  const PixelRect covered = intersection(rect, image.extent());
  try {
    cv::Mat pixels(rect.height, rect.width, CV_8UC4);
    if (covered != rect) pixels.setTo(cv::Scalar::all(0));
    return RenderTarget{std::move(pixels), covered, image.isOpaque() && covered == rect};
  } catch (const std::exception&) {
    return std::nullopt;  // out of memory: a failed render, not a crash
  }
}

}  // namespace drawlume
