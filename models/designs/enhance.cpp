// Four-times enlargement that keeps line art crisp without ringing. The source gets a strong
// unsharp mask, is enlarged smoothly (nearest-neighbour enlargement followed by binomial passes),
// and is then held inside the range of the source's 3 × 3 neighbourhood (its minimum and maximum,
// enlarged the same way). The overshoot that would ring is clipped flat, which turns soft ramps
// into crisp steps, while flat areas, whose neighbourhood range is narrow, stay clean.
//
// The enlargement uses only nearest-neighbour resizing and 3 × 3 depthwise filters: OpenCV DNN
// runs both fast, unlike transposed convolutions or depth-to-space at this size.
#include "models/designs/designs.h"
#include "models/kit/blocks.h"

namespace drawlume::models {

namespace blocks = modelkit::blocks;

namespace {

constexpr std::int64_t kFactor = 4;
constexpr std::int64_t kMargin = 4;        // mirrored source pixels around the picture
constexpr float kSharpening = 1.5f;         // unsharp-mask amount
constexpr float kDetailSigma = 1.0f;        // source pixels

// Two bilinear doublings: nearest-neighbour doubling followed by a binomial pass interpolates
// linearly, and two of them in a row round off the corners a single fourfold step would leave.
Tensor enlarge(GraphBuilder& g, const Tensor& x) {
  Tensor y = x;
  for (std::int64_t f = 1; f < kFactor; f *= 2) y = blocks::doubleSize(g, y);
  return y;
}

}  // namespace

Tensor enhance(GraphBuilder& g, const Tensor& rgb) {
  const auto padded = g.reflectPad(rgb, kMargin);
  const auto detail = g.sub(padded, blocks::gaussianBlur(g, padded, kDetailSigma));
  const auto crisp = g.add(padded, g.affine(detail, kSharpening, 0.0f));
  // One source pixel of margin is kept through the enlargement so that the zero padding of the
  // binomial passes never reaches the picture; it is cut off at the end.
  auto inner = [&](const Tensor& x) {
    return g.crop(x, kMargin - 1, kMargin - 1, rgb.height() + 2, rgb.width() + 2);
  };
  const auto sharp = enlarge(g, inner(crisp));
  const auto lo = enlarge(g, inner(blocks::localMin(g, padded, 1)));
  const auto hi = enlarge(g, inner(blocks::localMax(g, padded, 1)));
  const auto clamped = g.min(g.max(sharp, lo), hi);
  return g.crop(clamped, kFactor, kFactor, rgb.height() * kFactor, rgb.width() * kFactor);
}

}  // namespace drawlume::models
