#pragma once

#include <expected>
#include <memory>

#include <opencv2/core.hpp>

#include "platform/imaging/pixel_buffer.h"
#include "platform/ml/model_error.h"

namespace drawlume::ml {

// A R G B pixel buffer to a float tensor (1, 3, H, W) of R, G, B values 0 … 255.
std::expected<cv::Mat, ModelError> tensorFromPixelBuffer(PixelBuffer& buffer);

// A tensor (1, 3, H, W) of R, G, B values to a new A R G B pixel buffer, rounded and clamped to
// 0 … 255; values that are not numbers become 0.
std::expected<std::shared_ptr<PixelBuffer>, ModelError> pixelBufferFromTensor(const cv::Mat& tensor);

}  // namespace drawlume::ml
