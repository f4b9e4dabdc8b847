#pragma once

#include <expected>
#include <limits>
#include <string>

#include <opencv2/core.hpp>

#include "platform/effects/effect_image.h"
#include "platform/imaging/geometry.h"

namespace drawlume {

// What both renderers check and prepare before touching a pixel: the output bitmap's memory and
// the area of it the picture covers.
struct RenderTarget {
  cv::Mat pixels;      // rect.height × rect.width BGRA; transparent where nothing is covered
  PixelRect covered;   // in stored coordinates of the picture, inside rect
  bool opaque;         // every output pixel is known to be opaque
};

// The longest side a render takes. Only memory bounds the area; the side is bounded because the
// renderers address the bytes of a row (four a pixel) with int offsets.
inline constexpr int kMaxRenderSide = std::numeric_limits<int>::max() / 4;

// The reason instead for an empty rectangle or a side longer than kMaxRenderSide. Allocates the
// whole output, so it throws when memory runs out; the renderers catch that (render_guard.h).
std::expected<RenderTarget, std::string> makeRenderTarget(const EffectImage& image, PixelRect rect);

// The working-space position of the centre of stored pixel (column, row) of `image`.
inline float workingX(int column) { return static_cast<float>(column) + 0.5f; }
inline float workingY(const EffectImage& image, int row) {
  return static_cast<float>(image.sourcePixels().rows - row) - 0.5f;
}

}  // namespace drawlume
