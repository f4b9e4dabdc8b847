/*
 * Computes a picture by decoding each covered pixel to linear light, passing it through the stages
 * in chain order and encoding the result back to bytes. Output outside the covered area keeps what
 * makeRenderTarget put there.
 */
#include <cmath>
#include <cstdint>

#include "platform/effects/render.h"
#include "platform/effects/render_target.h"
#include "platform/effects/working_space.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

namespace {

float decodeByte(std::uint8_t value) { return static_cast<float>(decodeSrgb(value / 255.0)); }

// The clamp comes first so that a stage result of 1.5 becomes 255 and NaN becomes 0.
std::uint8_t encodeByte(float linear) {
  return static_cast<std::uint8_t>(std::lround(encodeSrgb(clampUnit(linear)) * 255.0));
}

}  // namespace

std::shared_ptr<const Bitmap> renderToBitmapReference(const EffectImage& image, PixelRect rect) {
  return guardRender([&]() -> std::expected<std::shared_ptr<const Bitmap>, std::string> {
    std::expected<RenderTarget, std::string> target = makeRenderTarget(image, rect);
    if (!target) return std::unexpected(std::move(target.error()));
    const PixelRect covered = target->covered;
    const cv::Mat& source = image.sourcePixels();
    for (int y = covered.y; y < covered.y + covered.height; ++y) {
      for (int x = covered.x; x < covered.x + covered.width; ++x) {
        const auto& in = source.at<cv::Vec4b>(y, x);
        // Bytes are stored B, G, R, A, hence red from index 2; alpha is only scaled, having no
        // transfer curve.
        Rgba pixel{decodeByte(in[2]), decodeByte(in[1]), decodeByte(in[0]), in[3] / 255.0f};
        for (const ColorStage& stage : image.stages()) {
          pixel = stage.pixel(pixel, workingX(x), workingY(image, y));
        }
        // The loops run in stored coordinates while the output starts at the corner of `rect`:
        // with rect.x = 10, stored column 12 lands in column 2.
        target->pixels.at<cv::Vec4b>(y - rect.y, x - rect.x) =
            cv::Vec4b(encodeByte(pixel.b), encodeByte(pixel.g), encodeByte(pixel.r),
                      static_cast<std::uint8_t>(std::lround(clampUnit(pixel.a) * 255.0f)));
      }
    }
    return std::make_shared<const Bitmap>(std::move(target->pixels), target->opaque);
  }).value_or(nullptr);
}

}  // namespace drawlume
