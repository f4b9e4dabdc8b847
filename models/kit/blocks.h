#pragma once

#include <array>
#include <span>
#include <vector>

#include "models/kit/graph_builder.h"
#include "models/kit/texture.h"

// Reusable image operations expressed as small subgraphs. Unless a comment says otherwise, values
// are in 0…1 and every block keeps the height and width of its input.
namespace drawlume::modelkit::blocks {

using Rgb = std::array<float, 3>;

// 0…255 RGB model input to 0…1, and 0…1 RGB back to a 0…255 model output. The app clamps and
// rounds what a model returns, so the output is not clamped here.
Tensor fromBytes(GraphBuilder& g, const Tensor& image);
void toBytes(GraphBuilder& g, const Tensor& rgb, const std::string& outputName);

// min(max(x, 0), 1) built from two ReLUs.
Tensor clamp01(GraphBuilder& g, const Tensor& x);

// Rec. 601 luma of an RGB value, one channel.
Tensor luminance(GraphBuilder& g, const Tensor& rgb);
// Repeats a one-channel value into `channels` channels.
Tensor broadcastChannels(GraphBuilder& g, const Tensor& x, std::int64_t channels);
// out[o] = sum_i matrix[o][i] * x[i] + bias[o], a 1×1 convolution.
Tensor mixChannels(GraphBuilder& g, const Tensor& x, std::span<const float> matrix,
                   std::span<const float> bias);
// Moves each channel towards its grey by `amount` (0 keeps, 1 greys, negative saturates).
Tensor desaturate(GraphBuilder& g, const Tensor& rgb, float amount);

// Extends x by `pad` pixels on every side, repeating the border pixels.
Tensor padEdges(GraphBuilder& g, const Tensor& x, std::int64_t pad);
// Per-pixel minimum and maximum over a (2 radius + 1)² window.
Tensor localMin(GraphBuilder& g, const Tensor& x, std::int64_t radius);
Tensor localMax(GraphBuilder& g, const Tensor& x, std::int64_t radius);

// Per-channel Gaussian blur. Small sigmas run as separable depthwise convolutions at full size;
// large ones run on an average-pooled copy that is enlarged again and smoothed.
Tensor gaussianBlur(GraphBuilder& g, const Tensor& x, float sigma);
// Per-channel separable blur with an explicit 1-D kernel along rows, then along columns.
Tensor separableFilter(GraphBuilder& g, const Tensor& x, std::span<const float> rowKernel,
                       std::span<const float> columnKernel);
// Horizontal and vertical Sobel derivatives of a one-channel value: two channels (dx, dy).
Tensor sobel(GraphBuilder& g, const Tensor& gray);
// Gradient magnitude sqrt(dx² + dy² + tiny) of a one-channel value.
Tensor gradientMagnitude(GraphBuilder& g, const Tensor& gray);

// Colour-dodge pencil lines: min(1, gray / blur(gray)); paper stays white and darker-than-their-
// surroundings details become grey lines regardless of the overall exposure.
Tensor dodgeLines(GraphBuilder& g, const Tensor& gray, float sigma);

struct XdogParams {
  float sigma = 1.0f;
  float k = 1.6f;
  float tau = 0.98f;
  float epsilon = 0.0f;
  float phi = 40.0f;
};
// Extended difference of Gaussians: 1 on paper, falling smoothly to 0 on dark edge lines.
Tensor xdog(GraphBuilder& g, const Tensor& gray, const XdogParams& p);

// Soft staircase with `levels` steps over 0…1 per channel; `sharpness` near 30 gives crisp bands.
Tensor posterize(GraphBuilder& g, const Tensor& x, int levels, float sharpness);

struct GradientStop {
  float at = 0;
  Rgb color{};
};
// Maps a one-channel value through a piecewise-linear colour ramp. Stops are sorted by `at`;
// values outside the first and last stop are held at the end colours.
Tensor gradientMap(GraphBuilder& g, const Tensor& value, std::span<const GradientStop> stops);

// Applies a curve given by sample points (x ascending, piecewise linear, clamped at the ends) to
// every channel.
Tensor curve(GraphBuilder& g, const Tensor& x, std::span<const std::array<float, 2>> points);

// A texture tile repeated to cover height × width. `like` is any value of the graph; it only
// anchors the tile to the graph's input so that the importer sees a computed tensor.
Tensor tiled(GraphBuilder& g, const Tensor& like, const Tile& tile, std::int64_t height,
             std::int64_t width);

// Tone rendering with a threshold texture: a pixel turns to ink where the texture's threshold is
// above the tone, with a soft edge of width 1/sharpness. Returns ink coverage 0…1.
Tensor thresholdInk(GraphBuilder& g, const Tensor& tone, const Tensor& thresholds,
                    float sharpness);

// Blends: a * b; 1 - (1 - a)(1 - b); a + (b - a) * t with a constant t.
Tensor multiply(GraphBuilder& g, const Tensor& a, const Tensor& b);
Tensor screen(GraphBuilder& g, const Tensor& a, const Tensor& b);
Tensor mix(GraphBuilder& g, const Tensor& a, const Tensor& b, float t);
// a + (b - a) * t where t is a one-channel mask broadcast over a's channels.
Tensor mixMasked(GraphBuilder& g, const Tensor& a, const Tensor& b, const Tensor& t);

// Local colour flattening in the manner of a Kuwahara filter: the four overlapping square windows
// around a pixel vote with softmax(-variance * sharpness) and the pixel takes their weighted mean.
Tensor softKuwahara(GraphBuilder& g, const Tensor& rgb, int radius, float sharpness);

// Orientation weights of a one-channel image's structure: for each of `directions` evenly spaced
// stroke angles (0 = horizontal), a softmax weight that is high where strokes at that angle run
// along the local edges. `sigma` smooths the structure tensor; `sharpness` sets how decisively
// one direction wins.
Tensor strokeDirectionWeights(GraphBuilder& g, const Tensor& gray, int directions, float sigma,
                              float sharpness);
// Sum over k of weights[k] * textures[k]; weights and textures have one channel per direction.
Tensor weightedSum(GraphBuilder& g, const Tensor& weights, const Tensor& textures);

}  // namespace drawlume::modelkit::blocks
