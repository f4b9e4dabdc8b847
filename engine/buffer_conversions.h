#pragma once

#include <expected>
#include <memory>
#include <string>

#include "platform/imaging/drawing.h"
#include "platform/imaging/geometry.h"
#include "platform/imaging/image.h"
#include "platform/imaging/pixel_buffer.h"

namespace drawlume {

// Draws `image` upright and stretched to fill a new `width` × `height` pixel buffer (its aspect
// ratio is not kept, nothing is cropped). None if the buffer, its lock or the drawing context
// cannot be made, the image's pixels cannot be read or memory runs out; never throws.
std::shared_ptr<PixelBuffer> makePixelBuffer(const Image& image, int width, int height,
                                             PixelFormat pixelFormat, ColorSpace colorSpace,
                                             BitmapLayout alphaLayout);

// Wraps a buffer as an image of its pixel size at scale 1 without copying; the pixels are read
// when the image is next drawn.
ImagePtr imageFromPixelBuffer(std::shared_ptr<PixelBuffer> buffer);

// `image` drawn stretched into a new image of `size` points at `scale` (pixel size = size × scale).
// The reason instead when the image's pixels cannot be read or memory runs out; never throws.
std::expected<ImagePtr, std::string> renderRedrawnImage(const Image& image, Size size,
                                                        double scale);
// The same, null instead of the reason.
ImagePtr redrawImage(const Image& image, Size size, double scale);

}  // namespace drawlume
