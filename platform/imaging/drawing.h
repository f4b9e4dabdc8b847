#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/imaging/geometry.h"
#include "platform/imaging/image.h"

namespace drawlume {

enum class ColorSpace { DeviceRGB };

// Memory layouts a drawing context can write. The values follow the platform's bitmap-info codes
// where one exists.
enum class BitmapLayout : std::uint32_t {
  // Bytes X R G B, the X byte unused: pixel buffers fed to the models.
  NoneSkipFirst = 6,
  // Bytes B G R A with straight alpha: the layout of every Bitmap.
  StraightBGRA = 8195,
};

// A drawing target over memory the caller owns; rows top first at `bytesPerRow`.
class BitmapContext {
 public:
  // None for a layout this context cannot write, a size below 1 × 1, fewer than 8 bits per
  // component or rows shorter than width × 4 bytes.
  static std::optional<BitmapContext> create(void* data, int width, int height,
                                             int bitsPerComponent, std::size_t bytesPerRow,
                                             ColorSpace colorSpace, BitmapLayout layout);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelRect bounds() const { return {0, 0, width_, height_}; }
  BitmapLayout layout() const { return layout_; }

  // Draws `image` upright (its orientation applied), stretched to fill `rect` exactly, clipped to
  // the context. Shrinking averages areas, enlarging is bicubic. In a context without alpha,
  // transparent parts of the image are laid over white paper. False if the image's pixels could
  // not be read.
  bool drawImage(const Image& image, PixelRect rect) const;

 private:
  BitmapContext(std::uint8_t* data, int width, int height, std::size_t bytesPerRow,
                BitmapLayout layout);

  std::uint8_t* data_;
  int width_;
  int height_;
  std::size_t bytesPerRow_;
  BitmapLayout layout_;
};

// `source` (BGRA) resampled to the size of `destination` and written into its memory (which may be
// a view into a larger picture): area averaging on axes that shrink, bicubic on axes that grow;
// transparent edges are resampled premultiplied so no hidden colour bleeds in.
void resampleBGRA(const cv::Mat& source, bool opaque, cv::Mat& destination);

}  // namespace drawlume
