#include "engine/buffer_conversions.h"

#include "platform/imaging/offscreen_renderer.h"

namespace drawlume {

std::shared_ptr<PixelBuffer> makePixelBuffer(const Image& image, int width, int height,
                                             PixelFormat pixelFormat, ColorSpace colorSpace,
                                             BitmapLayout alphaLayout) {
  auto buffer = PixelBuffer::create(width, height, pixelFormat);
  if (!buffer) return nullptr;
  if (!buffer->lockBaseAddress(0)) return nullptr;
  // Our contexts address memory top row first, so no flip of the coordinate system is needed for
  // row 0 of the buffer to hold the top of the picture.
  const auto context = BitmapContext::create(buffer->baseAddress(), width, height, 8,
                                             buffer->bytesPerRow(), colorSpace, alphaLayout);
  const bool drawn = context && context->drawImage(image, context->bounds());
  buffer->unlockBaseAddress();
  return drawn ? buffer : nullptr;
}

ImagePtr imageFromPixelBuffer(std::shared_ptr<PixelBuffer> buffer) {
  return std::make_shared<const Image>(std::move(buffer));
}

ImagePtr redrawImage(const Image& image, Size size, double scale) {
  const OffscreenRenderer renderer(size, scale);
  return renderer.image(
      [&image](const BitmapContext& context) { context.drawImage(image, context.bounds()); });
}

}  // namespace drawlume
