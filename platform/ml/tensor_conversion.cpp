/*
 * Converts between interleaved A R G B bytes and planar float tensors, one full plane each for
 * red, green and blue. Each direction holds a lock on its pixel buffer while touching the pixels,
 * and the tensor returned to the caller owns its own memory.
 */
#include "platform/ml/tensor_conversion.h"

#include <algorithm>
#include <cmath>

namespace drawlume::ml {

std::expected<cv::Mat, ModelError> tensorFromPixelBuffer(PixelBuffer& buffer) {
  PixelBufferLock lock(buffer);
  if (!lock.ok()) return std::unexpected(ModelError{"the input pixel buffer cannot be locked"});
  const cv::Mat pixels = lock.pixels();
  const int shape[] = {1, 3, pixels.rows, pixels.cols};
  cv::Mat tensor(4, shape, CV_32F);
  // Widened before multiplying so the product is not computed in int. For a 4×2 image the plane is
  // 8 floats, so green starts at index 8 and blue at 16.
  const std::size_t plane = static_cast<std::size_t>(pixels.rows) * pixels.cols;
  float* red = tensor.ptr<float>();
  float* green = red + plane;
  float* blue = green + plane;
  for (int y = 0; y < pixels.rows; ++y) {
    // Each row is looked up by its own pointer because buffer rows may be padded, while the
    // tensor's rows are packed.
    const std::uint8_t* row = pixels.ptr<std::uint8_t>(y);
    const std::size_t offset = static_cast<std::size_t>(y) * pixels.cols;
    for (int x = 0; x < pixels.cols; ++x) {
      // Byte 0 of each pixel is alpha and is not passed to the network, so colour starts at byte
      // 1.
      red[offset + x] = row[4 * x + 1];
      green[offset + x] = row[4 * x + 2];
      blue[offset + x] = row[4 * x + 3];
    }
  }
  return tensor;
}

std::expected<std::shared_ptr<PixelBuffer>, ModelError> pixelBufferFromTensor(const cv::Mat& tensor) {
  if (tensor.dims != 4 || tensor.size[0] != 1 || tensor.size[1] != 3 || tensor.type() != CV_32F) {
    return std::unexpected(ModelError{"is not a 1×3×H×W float image"});
  }
  const int height = tensor.size[2];
  const int width = tensor.size[3];
  auto buffer = PixelBuffer::create(width, height, PixelFormat::ARGB32);
  if (!buffer) return std::unexpected(ModelError{"has an unusable size"});
  PixelBufferLock lock(*buffer);
  if (!lock.ok()) return std::unexpected(ModelError{"the output pixel buffer cannot be locked"});
  cv::Mat pixels = lock.pixels();
  const std::size_t plane = static_cast<std::size_t>(height) * width;
  const float* channels[] = {tensor.ptr<float>(), tensor.ptr<float>() + plane,
                             tensor.ptr<float>() + 2 * plane};
  const auto toByte = [](float value) {
    // Infinities count as not finite too, so they become 0 rather than clamping to 255. Finite
    // values clamp and then round: 300 gives 255, -3 gives 0 and 127.5 gives 128.
    if (!std::isfinite(value)) return std::uint8_t{0};
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
  };
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels.ptr<std::uint8_t>(y);
    const std::size_t offset = static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // The tensor carries no alpha, so each pixel is written fully opaque.
      row[4 * x] = 255;
      for (int c = 0; c < 3; ++c) row[4 * x + 1 + c] = toByte(channels[c][offset + x]);
    }
  }
  return buffer;
}

}  // namespace drawlume::ml
