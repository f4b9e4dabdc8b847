/*
 * Combines a drawn look with the photo it came from, either by giving the look the photo's colours
 * or by laying it over the photo at a chosen strength. Both start by turning the pictures upright
 * and fitting the photo to the look's size, then work row by row in parallel bands on linear light
 * values and write encoded bytes into a new picture. applyLookMix chains the two, colours first
 * and strength second, and skips whichever step would change nothing.
 */
#include "filters/look_mix.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/effects/look.h"
#include "platform/effects/working_space.h"
#include "platform/imaging/orientation.h"
#include "platform/imaging/render_guard.h"

namespace drawlume {

namespace {

// Rows per band of the parallel loops.
constexpr int kBandRows = 32;

using Mixed = std::expected<ImagePtr, std::string>;

// Upright BGRA pixels of `image`, shared with the image when it is stored upright.
cv::Mat uprightPixels(const Image& image) {
  // The result may share its memory with the image, so callers must only read it; both mixes write
  // to a matrix of their own.
  const cv::Mat stored = image.storedPixels();
  if (stored.empty() || image.orientation() == Orientation::Up) return stored;
  return applyOrientation(stored, image.orientation());
}

// The photo's upright pixels at `size`.
cv::Mat photoPixelsAt(const Image& photo, cv::Size size) {
  // The photo is turned before its size is compared, because a quarter turn swaps width and
  // height.
  cv::Mat pixels = uprightPixels(photo);
  if (pixels.empty() || pixels.size() == size) return pixels;
  cv::Mat fitted;
  cv::resize(pixels, fitted, size, 0, 0, cv::INTER_AREA);
  return fitted;
}

// Calls `kernel` once for each row, from several threads at once, so a kernel may write only to
// its own row. The band count is rounded up and the last band cut short: 70 rows make 3 bands, of
// 32, 32 and 6 rows.
template <class Kernel>
void forEachBand(int rows, const Kernel& kernel) {
  const int bands = (rows + kBandRows - 1) / kBandRows;
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    for (int band = range.start; band < range.end; ++band) {
      const int first = band * kBandRows;
      for (int y = first; y < std::min(rows, first + kBandRows); ++y) kernel(y);
    }
  });
}

ImagePtr imageOf(cv::Mat pixels, bool opaque) {
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(pixels), opaque));
}

// The colour with its luminance moved to `luminance` and its colourfulness reduced just enough to
// stay within 0 … 1 (the colour blend of compositing, in linear light).
void setLuminance(float& r, float& g, float& b, float luminance) {
  constexpr auto w = kLumaWeights;
  // The weights add up to 1, so adding the same amount to all three channels moves the luminance
  // by exactly that amount and keeps the differences between them.
  const float shift =
      luminance - (float(w[0]) * r + float(w[1]) * g + float(w[2]) * b);
  r += shift;
  g += shift;
  b += shift;
  const float lowest = std::min({r, g, b});
  const float highest = std::max({r, g, b});
  float scale = 1.0f;
  // Each scale pulls the channel furthest outside just back to 0 or 1, and the smaller of the two
  // wins. Pure red moved to luminance 0.5 becomes about (1.29, 0.29, 0.29); the scale 0.5 / 0.79 =
  // 0.635 turns it into (1, 0.365, 0.365), still at luminance 0.5. The comparisons with
  // `luminance` also keep the divisors above zero.
  if (lowest < 0.0f && luminance > lowest) scale = luminance / (luminance - lowest);
  if (highest > 1.0f && highest > luminance) {
    scale = std::min(scale, (1.0f - luminance) / (highest - luminance));
  }
  // Shrinking the distances from the luminance leaves the luminance itself unchanged. At a target
  // of 0 or 1 a coloured pixel gets scale 0 and ends as plain black or white.
  r = luminance + (r - luminance) * scale;
  g = luminance + (g - luminance) * scale;
  b = luminance + (b - luminance) * scale;
}

}  // namespace

std::expected<ImagePtr, std::string> keepPhotoColours(const Image& photo, const Image& look) {
  return guardRender("giving the look the photo's colours", [&]() -> Mixed {
    const cv::Mat drawn = uprightPixels(look);
    const cv::Mat coloured = photoPixelsAt(photo, drawn.size());
    if (drawn.empty() || coloured.empty()) {
      return std::unexpected(std::string("the pictures' pixels cannot be read"));
    }
    const auto& linear = linearFromByteTable();
    const EncodeTable& encode = encodedFromLinearTable();
    constexpr auto w = kLumaWeights;
    cv::Mat out(drawn.size(), CV_8UC4);
    forEachBand(out.rows, [&](int y) {
      const std::uint8_t* l = drawn.ptr<std::uint8_t>(y);
      const std::uint8_t* p = coloured.ptr<std::uint8_t>(y);
      std::uint8_t* o = out.ptr<std::uint8_t>(y);
      for (int x = 0; x < out.cols; ++x, l += 4, p += 4, o += 4) {
        // Pixels are stored as B G R A, so red is at index 2 and blue at index 0.
        const float luminance = float(w[0]) * linear[l[2]] + float(w[1]) * linear[l[1]] +
                                float(w[2]) * linear[l[0]];
        float r = linear[p[2]];
        float g = linear[p[1]];
        float b = linear[p[0]];
        setLuminance(r, g, b, luminance);
        o[0] = static_cast<std::uint8_t>(encode[encodeTableIndex(b)]);
        o[1] = static_cast<std::uint8_t>(encode[encodeTableIndex(g)]);
        o[2] = static_cast<std::uint8_t>(encode[encodeTableIndex(r)]);
        o[3] = l[3];
      }
    });
    // Alpha was copied from the look, so the look alone decides whether the result is opaque.
    return imageOf(std::move(out), look.isOpaque());
  });
}

std::expected<ImagePtr, std::string> mixLookWithPhoto(const Image& photo, const Image& look,
                                                      int strength) {
  return guardRender("mixing the look with the photo", [&]() -> Mixed {
    const cv::Mat drawn = uprightPixels(look);
    const cv::Mat base = photoPixelsAt(photo, drawn.size());
    if (drawn.empty() || base.empty()) {
      return std::unexpected(std::string("the pictures' pixels cannot be read"));
    }
    // Clamping keeps the weight within 0 … 1 and the alpha sum below within a byte; a strength of
    // 130 counts as 100.
    const int percent = std::clamp(strength, kMinLookStrength, kMaxLookStrength);
    // Every pair of encoded values mixes to one encoded value: a table of 64 KiB built once per
    // call makes a pixel three table reads.
    const auto& linear = linearFromByteTable();
    const float weight = float(percent) / float(kMaxLookStrength);
    std::vector<std::uint8_t> table(256 * 256);
    for (int p = 0; p < 256; ++p) {
      for (int l = 0; l < 256; ++l) {
        // The photo's value is the high byte of the index and the look's the low byte, and the
        // reads below must use the same order: photo 2 and look 3 are entry 515.
        table[std::size_t(p) << 8 | std::size_t(l)] =
            fineEncodedByte(double(linear[p]) * (1.0 - weight) + double(linear[l]) * weight);
      }
    }
    const std::uint8_t* mix = table.data();
    const int lookShare = percent;
    const int photoShare = kMaxLookStrength - percent;
    const bool opaque = photo.isOpaque() && look.isOpaque();
    cv::Mat out(drawn.size(), CV_8UC4);
    forEachBand(out.rows, [&](int y) {
      const std::uint8_t* __restrict l = drawn.ptr<std::uint8_t>(y);
      const std::uint8_t* __restrict p = base.ptr<std::uint8_t>(y);
      std::uint8_t* __restrict o = out.ptr<std::uint8_t>(y);
      for (int i = 0; i < 4 * out.cols; i += 4) {
        o[i] = mix[p[i] << 8 | l[i]];
        o[i + 1] = mix[p[i + 1] << 8 | l[i + 1]];
        o[i + 2] = mix[p[i + 2] << 8 | l[i + 2]];
        // Two opaque pictures mix to an opaque one; the sum is spared on the common case.
        o[i + 3] = opaque ? std::uint8_t{255}
                          : static_cast<std::uint8_t>((p[i + 3] * photoShare +
                                                       l[i + 3] * lookShare +
                                                       kMaxLookStrength / 2) /
                                                      kMaxLookStrength);
      }
    });
    return imageOf(std::move(out), opaque);
  });
}

// Both pictures must be there unless the mix leaves the look as it is. A picture found in
// `coloured` is taken without checking what it was made from, so the caller must empty it whenever
// the photo or the look changes.
std::expected<ImagePtr, std::string> applyLookMix(const ImagePtr& photo, const ImagePtr& look,
                                                  const LookMix& mix, ImagePtr* coloured) {
  if (mix.leavesLookAsIs()) return look;
  ImagePtr drawn = look;
  if (mix.keepPhotoColours) {
    if (coloured && *coloured) {
      drawn = *coloured;
    } else {
      auto made = keepPhotoColours(*photo, *look);
      if (!made) return made;
      drawn = std::move(*made);
      if (coloured) *coloured = drawn;
    }
  }
  // At full strength the photo would have no share, so the second pass is spared.
  if (mix.strength >= kMaxLookStrength) return drawn;
  return mixLookWithPhoto(*photo, *drawn, mix.strength);
}

}  // namespace drawlume
