#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <onnx/onnx_pb.h>

namespace drawlume::modelkit {

// Every value in a Drawlume model is a 4-D NCHW float tensor; batch is always 1.
using Shape = std::array<std::int64_t, 4>;

// A value of the graph under construction: its name in the graph and its shape, known statically.
struct Tensor {
  std::string name;
  Shape shape{};

  std::int64_t channels() const { return shape[1]; }
  std::int64_t height() const { return shape[2]; }
  std::int64_t width() const { return shape[3]; }
};

// Weights of a convolution: out × (in / groups) × kh × kw values, row-major, plus one bias per
// output channel (empty means zero bias).
struct ConvWeights {
  std::int64_t outChannels = 1;
  std::int64_t inChannelsPerGroup = 1;
  std::int64_t kernelH = 1;
  std::int64_t kernelW = 1;
  std::vector<float> weights;
  std::vector<float> bias;
};

struct ConvOptions {
  std::int64_t groups = 1;
  std::int64_t strideH = 1;
  std::int64_t strideW = 1;
  // Padding top, left, bottom, right. The default keeps the size for odd kernels at stride 1.
  std::array<std::int64_t, 4> pads{-1, -1, -1, -1};
};

// Builds an ONNX graph from the operators that OpenCV DNN 4.6 imports, computing every shape as
// it goes and refusing combinations that the importer would reject or misread (elementwise
// operations only between equal shapes, or with a scalar or a per-channel constant). Node and
// initializer names come from one counter, so the same sequence of calls always gives the same
// bytes.
//
// The pixel scale says how many pixels of this graph one pixel of a design's 512-pixel working
// copy spans: blocks and designs give their sizes (blur radii, stroke lengths, tile sizes) in
// working-copy pixels and multiply them by it, so a graph built for a larger working size draws
// the same look with every feature proportionally larger.
class GraphBuilder {
 public:
  explicit GraphBuilder(std::string graphName, float pixelScale = 1.0f);

  float pixelScale() const { return pixelScale_; }

  // What a graph that draws one tile of a larger picture is handed about the whole picture, at
  // its input's size: channel 0 the lightness blurred as widely as blocks::kWideSigma says,
  // channel 1 the picture's mean lightness. None for a graph that sees the whole picture.
  void setSurround(Tensor surround) { surround_ = std::move(surround); }
  const std::optional<Tensor>& surround() const { return surround_; }

  Tensor input(const std::string& name, Shape shape);
  // Publishes `value` as a graph output under `name`. The value must not feed any other node.
  void output(const Tensor& value, const std::string& name);

  // A constant tensor kept as an initializer; values are row-major for `shape`.
  Tensor constant(Shape shape, std::span<const float> values);
  // A constant of whole numbers kept as signed bytes, a quarter of the size of floats, and read
  // as floats. (OpenCV 4.6 reads ONNX's unsigned bytes as signed ones, so those are not used.)
  Tensor byteConstant(Shape shape, std::span<const std::int8_t> values);

  Tensor conv(const Tensor& x, const ConvWeights& w, ConvOptions options = {});
  // Transposed convolution with constant weights (a constant or byteConstant); output =
  // (in - 1) * stride + kernel - 2 * trim. ONNX lists the weights as in × (out / groups) × kh ×
  // kw.
  Tensor convTranspose(const Tensor& x, const Tensor& weights, std::int64_t groups,
                       std::int64_t stride, std::int64_t trim = 0);

  Tensor relu(const Tensor& x);
  Tensor sigmoid(const Tensor& x);
  Tensor tanh(const Tensor& x);
  Tensor exp(const Tensor& x);
  Tensor abs(const Tensor& x);
  Tensor sqrt(const Tensor& x);
  Tensor pow(const Tensor& x, float exponent);

  // Elementwise operations between two values of equal shape.
  Tensor add(const Tensor& a, const Tensor& b);
  Tensor sub(const Tensor& a, const Tensor& b);
  Tensor mul(const Tensor& a, const Tensor& b);
  Tensor div(const Tensor& a, const Tensor& b);
  Tensor max(const Tensor& a, const Tensor& b);
  Tensor min(const Tensor& a, const Tensor& b);

  // x * scale + shift with scalar constants; omits the identity halves.
  Tensor affine(const Tensor& x, float scale, float shift);
  // x * scale[c] + shift[c] per channel.
  Tensor affine(const Tensor& x, std::span<const float> scale, std::span<const float> shift);

  // Joins values along `axis` (1 channels, 2 rows, 3 columns); the other sizes must agree.
  Tensor concat(std::span<const Tensor> parts, std::int64_t axis = 1);
  // Channels [begin, end) of x.
  Tensor sliceChannels(const Tensor& x, std::int64_t begin, std::int64_t end);
  // Rows [top, top + height) and columns [left, left + width) of x.
  Tensor crop(const Tensor& x, std::int64_t top, std::int64_t left, std::int64_t height,
              std::int64_t width);

  // Extends x by `pad` pixels on every side, mirroring the picture at its borders.
  Tensor reflectPad(const Tensor& x, std::int64_t pad);

  Tensor maxPool(const Tensor& x, std::int64_t kernel, std::int64_t stride, std::int64_t pad);
  // Average pooling; padded cells are left out of the average.
  Tensor averagePool(const Tensor& x, std::int64_t kernel, std::int64_t stride,
                     std::int64_t pad);
  Tensor globalAveragePool(const Tensor& x);
  // Nearest-neighbour enlargement by an integer factor in both directions.
  Tensor upsampleNearest(const Tensor& x, std::int64_t factor);
  Tensor softmaxChannels(const Tensor& x);

  // The finished model: IR version 6, default domain at opset 11.
  onnx::ModelProto model(const std::string& docString) const;

 private:
  std::string freshName(const std::string& stem);
  onnx::NodeProto& node(const std::string& opType, std::vector<std::string> inputs,
                        const Tensor& output);
  Tensor unary(const std::string& opType, const Tensor& x);
  // A square pooling node over x; its output is written to `y`.
  onnx::NodeProto& poolNode(const std::string& opType, const Tensor& x, std::int64_t kernel,
                            std::int64_t stride, std::int64_t pad, Tensor& y);
  Tensor binary(const std::string& opType, const Tensor& a, const Tensor& b);
  // A 1-D float initializer.
  Tensor floats(std::span<const float> values);
  Tensor scalar(float value);
  Tensor int64Constant(std::span<const std::int64_t> values);
  Tensor slice(const Tensor& x, std::span<const std::int64_t> starts,
               std::span<const std::int64_t> ends, std::span<const std::int64_t> axes,
               Shape outShape);

  onnx::GraphProto graph_;
  float pixelScale_;
  std::optional<Tensor> surround_;
  std::int64_t counter_ = 0;
  std::vector<std::string> consumed_;
};

// Row-major ONNX value info for a float NCHW tensor.
onnx::ValueInfoProto floatValueInfo(const std::string& name, Shape shape);

}  // namespace drawlume::modelkit
