#include "engine/buffer_conversions.h"

#include "platform/imaging/offscreen_renderer.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

std::shared_ptr<PixelBuffer> makePixelBuffer(const Image& image, int width, int height,
                                             PixelFormat pixelFormat, ColorSpace colorSpace,
                                             BitmapLayout alphaLayout) {
  using Made = std::expected<std::shared_ptr<PixelBuffer>, std::string>;
  return guardRender([&]() -> Made {
    auto buffer = PixelBuffer::create(width, height, pixelFormat);
    if (!buffer) return nullptr;
    // Unlocked however the drawing ends, a throw included.
    const PixelBufferLock lock(*buffer);
    if (!lock.ok()) return nullptr;
    // Our contexts address memory top row first, so no flip of the coordinate system is needed
    // for row 0 of the buffer to hold the top of the picture.
    const auto context = BitmapContext::create(buffer->baseAddress(), width, height, 8,
                                               buffer->bytesPerRow(), colorSpace, alphaLayout);
    const bool drawn = context && context->drawImage(image, context->bounds());
    return drawn ? buffer : nullptr;
  }).value_or(nullptr);
}

ImagePtr imageFromPixelBuffer(std::shared_ptr<PixelBuffer> buffer) {
  return std::make_shared<const Image>(std::move(buffer));
}

std::expected<ImagePtr, std::string> renderRedrawnImage(const Image& image, Size size,
                                                        double scale) {
  return guardRender([&]() -> std::expected<ImagePtr, std::string> {
    const OffscreenRenderer renderer(size, scale);
    bool drawn = false;
    ImagePtr redrawn = renderer.image([&](const BitmapContext& context) {
      drawn = context.drawImage(image, context.bounds());
    });
    if (!drawn) return std::unexpected(std::string("the picture's pixels cannot be read"));
    return redrawn;
  });
}

ImagePtr redrawImage(const Image& image, Size size, double scale) {
  return renderRedrawnImage(image, size, scale).value_or(nullptr);
}

}  // namespace drawlume
