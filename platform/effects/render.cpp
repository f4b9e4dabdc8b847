#include "platform/effects/render.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <opencv2/core/utility.hpp>

#include "platform/effects/compiled_chain.h"
#include "platform/effects/render_target.h"
#include "platform/effects/working_space.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

namespace {

// Rows per band: enough work per task to hide scheduling, small enough to balance two cores.
constexpr int kBandRows = 16;

// Planar working-space values for one row, reused for every row of a band.
class RowBuffer {
 public:
  explicit RowBuffer(int width) : values_(4 * static_cast<std::size_t>(width)), width_(width) {}

  PixelRow row(float x, float y) {
    float* base = values_.data();
    return {base, base + width_, base + 2 * width_, base + 3 * width_, width_, x, y};
  }

 private:
  std::vector<float> values_;
  int width_;
};

// The planes and the pixels never overlap; __restrict lets GCC vectorise both loops.
void decodeRow(const std::uint8_t* __restrict bgra, const float* __restrict linear,
               float* __restrict r, float* __restrict g, float* __restrict b, float* __restrict a,
               int count) {
  constexpr float kAlphaScale = 1.0f / 255.0f;
  for (int i = 0; i < count; ++i) {
    b[i] = linear[bgra[4 * i]];
    g[i] = linear[bgra[4 * i + 1]];
    r[i] = linear[bgra[4 * i + 2]];
    a[i] = static_cast<float>(bgra[4 * i + 3]) * kAlphaScale;
  }
}

// One 32-bit store per pixel: bytes B, G, R, A in memory on this little-endian machine.
void encodeRow(const float* __restrict r, const float* __restrict g, const float* __restrict b,
               const float* __restrict a, const std::uint32_t* __restrict encode,
               std::uint8_t* __restrict bgra, int count) {
  static_assert(std::endian::native == std::endian::little);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t pixel = encode[encodeTableIndex(b[i])] |
                                encode[encodeTableIndex(g[i])] << 8 |
                                encode[encodeTableIndex(r[i])] << 16 | alphaByte(a[i]) << 24;
    std::memcpy(bgra + 4 * i, &pixel, sizeof pixel);
  }
}

// Runs the chain over the rows of `target` that the picture covers.
void runBands(const EffectImage& image, PixelRect rect, RenderTarget& target) {
  const PixelRect covered = target.covered;
  if (covered.width <= 0 || covered.height <= 0) return;
  const cv::Mat& source = image.sourcePixels();
  const std::vector<ColorStage>& stages = image.stages();
  cv::Mat& out = target.pixels;
  const int bands = (covered.height + kBandRows - 1) / kBandRows;
  // OpenCV's parallel_for_ runs the bands on the library's own worker pool (TBB in Debian's
  // build), not on the application's shared background pool; platform code may use the
  // library's threading, and a render is one blocking call that hands back finished pixels.
  // Concurrent renders from different threads share that pool safely. An exception in a band
  // reaches the calling thread.
  //
  // A chain whose stages all have a table form runs byte to byte through integer tables.
  if (const std::optional<CompiledChain> compiled = CompiledChain::compile(stages)) {
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
      const int first = covered.y + range.start * kBandRows;
      const int last = std::min(covered.y + range.end * kBandRows, covered.y + covered.height);
      for (int y = first; y < last; ++y) {
        compiled->runRow(source.ptr<std::uint8_t>(y) + 4 * covered.x,
                         out.ptr<std::uint8_t>(y - rect.y) + 4 * (covered.x - rect.x),
                         covered.width);
      }
    }, bands);
    return;
  }
  const auto& linear = linearFromByteTable();
  const EncodeTable& encode = encodedFromLinearTable();
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    RowBuffer buffer(covered.width);
    const int first = covered.y + range.start * kBandRows;
    const int last = std::min(covered.y + range.end * kBandRows, covered.y + covered.height);
    for (int y = first; y < last; ++y) {
      const PixelRow row = buffer.row(workingX(covered.x), workingY(image, y));
      decodeRow(source.ptr<std::uint8_t>(y) + 4 * covered.x, linear.data(), row.r, row.g,
                row.b, row.a, row.count);
      for (const ColorStage& stage : stages) stage.row(row);
      encodeRow(row.r, row.g, row.b, row.a, encode.data(),
                out.ptr<std::uint8_t>(y - rect.y) + 4 * (covered.x - rect.x), row.count);
    }
  }, bands);
}

}  // namespace

std::expected<std::shared_ptr<const Bitmap>, std::string> renderBitmap(const EffectImage& image,
                                                                       PixelRect rect) {
  // The output, the compiled tables and the bands' row buffers are allocated inside the guard.
  return guardRender([&]() -> std::expected<std::shared_ptr<const Bitmap>, std::string> {
    std::expected<RenderTarget, std::string> target = makeRenderTarget(image, rect);
    if (!target) return std::unexpected(std::move(target.error()));
    runBands(image, rect, *target);
    return std::make_shared<const Bitmap>(std::move(target->pixels), target->opaque);
  });
}

std::shared_ptr<const Bitmap> renderToBitmap(const EffectImage& image, PixelRect rect) {
  return renderBitmap(image, rect).value_or(nullptr);
}

}  // namespace drawlume
