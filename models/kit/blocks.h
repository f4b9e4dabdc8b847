#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/model_contract.h"
#include "models/kit/graph_builder.h"
#include "models/kit/texture.h"

// Reusable image operations expressed as small subgraphs. Unless a comment says otherwise, values
// are in 0…1 and every block keeps the height and width of its input. Sizes in pixels that blocks
// take (blur sigmas, filter radii) are working-copy pixels, multiplied by the builder's pixel
// scale.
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
// x * scale + offsets[c] for every channel c: a per-channel offset after a common gain.
Tensor offsetChannels(GraphBuilder& g, const Tensor& x, float scale, std::span<const float> offsets);
// Moves each channel towards its grey by `amount` (0 keeps, 1 greys, negative saturates).
Tensor desaturate(GraphBuilder& g, const Tensor& rgb, float amount);

// Per-pixel minimum and maximum over a (2 radius + 1)² window.
Tensor localMin(GraphBuilder& g, const Tensor& x, std::int64_t radius);
Tensor localMax(GraphBuilder& g, const Tensor& x, std::int64_t radius);

// How a filter treats the picture's outermost pixels: as if surrounded by zeros (cheapest; the
// border darkens a little) or by their mirror image.
enum class Border { Zero, Mirror };

// One pass of the 3 × 3 binomial filter [1 2 1]ᵀ[1 2 1] / 16 per channel.
Tensor binomial3(GraphBuilder& g, const Tensor& x, Border border = Border::Zero);
// Per-channel Gaussian blur, approximated by binomial passes on an average-pooled pyramid (the
// only small-kernel filters OpenCV DNN runs fast). The pyramid goes as deep as the size divides.
// Passes at full size see zeros beyond the border, coarser ones a mirror image, so only the
// outermost few pixels darken.
Tensor gaussianBlur(GraphBuilder& g, const Tensor& x, float sigma);
// Horizontal and vertical Sobel derivatives of a one-channel value: two channels (dx, dy).
Tensor sobel(GraphBuilder& g, const Tensor& gray);

// clamp((x - threshold) / width + 0.5, 0, 1): a linear step of the given width.
Tensor rampStep(GraphBuilder& g, const Tensor& x, float threshold, float width);

// The reach, in working-copy pixels, of the lighting that drawingTone sets apart from detail.
inline constexpr float kWideSigma = kSurroundSigma;

// Tone for drawing: the gray picture with its overall exposure set to `mean` and its large-scale
// lighting (beyond `sigma`) compressed to `lighting` times its contrast, while the finer detail is
// scaled by `detail`. Keeps forms readable in dark, bright and flat photos alike. A graph that
// draws a tile takes the lighting and the overall exposure from its surround (`sigma` must then
// be kWideSigma).
Tensor drawingTone(GraphBuilder& g, const Tensor& gray, float mean, float sigma, float lighting,
                   float detail);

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
// Extended difference of Gaussians (fine blur minus tau times a blur k times wider): 1 on paper,
// falling along a linear ramp of steepness phi below epsilon to 0 on dark edge lines.
Tensor xdog(GraphBuilder& g, const Tensor& gray, const XdogParams& p);

// Staircase with `levels` flat steps over 0…1 per channel, joined by linear ramps; `sharpness`
// near 10 gives crisp bands, near 2 soft ones.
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

// Texture tiles of one size repeated to cover a picture the size of `like`, one channel per tile.
// Tile values are 0…1, stored in the network in steps of 1 / 127: a quarter of the size of
// floats, and finer than any tone step a look shows.
// `like` only anchors the tiles to the graph's input so that the importer sees a computed tensor.
// Tiles whose size divides the picture's avoid a final crop.
Tensor tiled(GraphBuilder& g, const Tensor& like, std::span<const Tile> tiles);

// Half size by 2 × 2 averaging; double size by nearest doubling and a binomial pass (linear
// interpolation). Sizes must be even for halving.
Tensor halfSize(GraphBuilder& g, const Tensor& x);
Tensor doubleSize(GraphBuilder& g, const Tensor& x, Border border = Border::Zero);

// Tone rendering with a threshold texture: a pixel turns to ink where the texture's threshold is
// above the tone, with a ramp of width 1/sharpness. Returns ink coverage 0…1.
Tensor thresholdInk(GraphBuilder& g, const Tensor& tone, const Tensor& thresholds,
                    float sharpness);

// Blends: 1 - (1 - a)(1 - b); a + (b - a) * t with a constant t.
Tensor screen(GraphBuilder& g, const Tensor& a, const Tensor& b);
Tensor mix(GraphBuilder& g, const Tensor& a, const Tensor& b, float t);
// a + (b - a) * t where t is a one-channel mask broadcast over a's channels.
Tensor mixMasked(GraphBuilder& g, const Tensor& a, const Tensor& b, const Tensor& t);

// Local colour flattening in the manner of a Kuwahara filter: the four (radius + 1)² windows that
// have the pixel as a corner vote with softmax(-luminance variance * sharpness) and the pixel
// takes their weighted mean colour. The radius is in pixels of `rgb`, not scaled.
Tensor softKuwahara(GraphBuilder& g, const Tensor& rgb, int radius, float sharpness);
// Colours flattened by softKuwahara on a reduced copy and enlarged again: at pixel scale 1 a half
// size copy with `radius`; larger scales reduce further and widen the windows, so that the
// flattened patches keep their size relative to the picture.
Tensor flattenedColours(GraphBuilder& g, const Tensor& rgb, int radius, float sharpness);

// Orientation weights of a one-channel image's structure: for each of `directions` evenly spaced
// stroke angles (0 = horizontal), a softmax weight that is high where strokes at that angle run
// along the local edges. `sigma` smooths the structure tensor; `sharpness` sets how decisively
// one direction wins.
Tensor strokeDirectionWeights(GraphBuilder& g, const Tensor& gray, int directions, float sigma,
                              float sharpness);
// Sum over k of weights[k] * textures[k]; weights and textures have one channel per direction.
Tensor weightedSum(GraphBuilder& g, const Tensor& weights, const Tensor& textures);

}  // namespace drawlume::modelkit::blocks
