/*
 * Builds an ONNX graph one operation at a time. A Tensor is only a name and a shape; each
 * operation works out its result's shape, takes a fresh name, appends a node and returns the new
 * handle. Since an operation can only take handles that already exist, nodes end up in the order
 * ONNX requires, producers before consumers. The operations share the growing graph, the name
 * counter and the list of consumed names. Finished values are renamed through output(), which
 * comes after the last use of a value, and model() then wraps a copy of the graph.
 */
#include "models/kit/graph_builder.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace drawlume::modelkit {
namespace {

// The node layouts below depend on this number: Pad taking its amounts as an input, and Resize
// taking roi and scales, both date from opset 11. Check every operator before changing it.
constexpr std::int64_t kOpsetVersion = 11;
constexpr std::int64_t kIrVersion = 6;

void setInts(onnx::NodeProto& n, const std::string& name, std::span<const std::int64_t> values) {
  auto* a = n.add_attribute();
  a->set_name(name);
  // ONNX readers use the type field to tell which value field is filled, so each of these helpers
  // sets it together with the value.
  a->set_type(onnx::AttributeProto::INTS);
  for (auto v : values) a->add_ints(v);
}

void setInt(onnx::NodeProto& n, const std::string& name, std::int64_t value) {
  auto* a = n.add_attribute();
  a->set_name(name);
  a->set_type(onnx::AttributeProto::INT);
  a->set_i(value);
}

void setString(onnx::NodeProto& n, const std::string& name, const std::string& value) {
  auto* a = n.add_attribute();
  a->set_name(name);
  a->set_type(onnx::AttributeProto::STRING);
  a->set_s(value);
}

// Broken preconditions throw instead of producing an invalid graph, so a mistake shows up at the
// call that made it.
void require(bool condition, const std::string& what) {
  if (!condition) throw std::invalid_argument("modelkit: " + what);
}

// Output length of a convolution or pooling along one axis. The division rounds down, as ONNX does
// by default: length 8, kernel 3, stride 2 and padding 1 on both sides give (8 + 2 - 3) / 2 + 1 =
// 4.
std::int64_t pooledSize(std::int64_t in, std::int64_t kernel, std::int64_t stride,
                        std::int64_t padBefore, std::int64_t padAfter) {
  return (in + padBefore + padAfter - kernel) / stride + 1;
}

}  // namespace

// The sizes are written as fixed numbers, not symbolic dimensions, so a graph is declared for one
// picture size.
onnx::ValueInfoProto floatValueInfo(const std::string& name, Shape shape) {
  onnx::ValueInfoProto info;
  info.set_name(name);
  auto* tensorType = info.mutable_type()->mutable_tensor_type();
  tensorType->set_elem_type(onnx::TensorProto::FLOAT);
  for (auto d : shape) tensorType->mutable_shape()->add_dim()->set_dim_value(d);
  return info;
}

GraphBuilder::GraphBuilder(std::string graphName, float pixelScale) : pixelScale_(pixelScale) {
  // Written so that NaN is rejected too, since any comparison with it is false.
  require(pixelScale >= 1.0f, "the pixel scale must be at least 1");
  graph_.set_name(std::move(graphName));
}

std::string GraphBuilder::freshName(const std::string& stem) {
  // One counter serves all stems, so generated names cannot repeat, and the same sequence of calls
  // gives the same names.
  return stem + "_" + std::to_string(counter_++);
}

// Appends a node and returns it so that the caller can add attributes. The output's shape is taken
// as given, so callers must compute it exactly as ONNX would.
onnx::NodeProto& GraphBuilder::node(const std::string& opType, std::vector<std::string> inputs,
                                    const Tensor& output) {
  auto* n = graph_.add_node();
  n->set_op_type(opType);
  n->set_name(output.name + "_node");
  for (auto& in : inputs) {
    // Recorded before the move below empties the string; output() relies on this list.
    consumed_.push_back(in);
    n->add_input(std::move(in));
  }
  n->add_output(output.name);
  // Every computed value carries the shape the builder worked out, so that ONNX's own shape
  // inference can confirm it and tools can show it.
  *graph_.add_value_info() = floatValueInfo(output.name, output.shape);
  return *n;
}

Tensor GraphBuilder::input(const std::string& name, Shape shape) {
  *graph_.add_input() = floatValueInfo(name, shape);
  return {name, shape};
}

// Gives a computed value its public name by renaming it inside its producer node, with no extra
// copy node. The old name then no longer exists in the graph, so the handle must not be used
// afterwards, and a second call with it throws.
void GraphBuilder::output(const Tensor& value, const std::string& name) {
  // A consumer refers to the value by its old name and would be left without a source after the
  // rename.
  require(std::ranges::find(consumed_, value.name) == consumed_.end(),
          "an output value must not feed other nodes: " + value.name);
  auto producer = std::ranges::find_if(*graph_.mutable_node(), [&](const onnx::NodeProto& n) {
    return n.output(0) == value.name;
  });
  // Graph inputs and plain constants have no producer node, so they cannot be passed straight
  // through as outputs.
  require(producer != graph_.mutable_node()->end(), "an output must be computed: " + value.name);
  producer->set_output(0, name);
  producer->set_name(name + "_node");
  auto* infos = graph_.mutable_value_info();
  // The graph output entry added next carries the shape instead. The search finds a match because
  // node() adds a shape entry along with each producer.
  infos->erase(std::ranges::find_if(*infos, [&](const onnx::ValueInfoProto& v) {
    return v.name() == value.name;
  }));
  *graph_.add_output() = floatValueInfo(name, value.shape);
}

Tensor GraphBuilder::constant(Shape shape, std::span<const float> values) {
  std::int64_t total = 1;
  for (auto d : shape) total *= d;
  // cmp_equal compares signed and unsigned values by their true value, so a negative product of
  // sizes cannot match by wrapping round.
  require(std::cmp_equal(values.size(), total), "constant size does not match its shape");
  Tensor t{freshName("const"), shape};
  auto* init = graph_.add_initializer();
  init->set_name(t.name);
  init->set_data_type(onnx::TensorProto::FLOAT);
  for (auto d : shape) init->add_dims(d);
  std::string raw(values.size() * sizeof(float), '\0');
  // ONNX defines raw data as little-endian, so this plain copy relies on a little-endian host.
  std::memcpy(raw.data(), values.data(), raw.size());
  init->set_raw_data(std::move(raw));
  return t;
}

// Stores one byte per value and lets a Cast node turn them into floats when the network runs. The
// numbers are not rescaled: a stored 127 arrives as 127.0, and the caller has to apply any factor.
Tensor GraphBuilder::byteConstant(Shape shape, std::span<const std::int8_t> values) {
  std::int64_t total = 1;
  for (auto d : shape) total *= d;
  require(std::cmp_equal(values.size(), total), "constant size does not match its shape");
  const std::string stored = freshName("bytes");
  auto* init = graph_.add_initializer();
  init->set_name(stored);
  init->set_data_type(onnx::TensorProto::INT8);
  for (auto d : shape) init->add_dims(d);
  init->set_raw_data(std::string(reinterpret_cast<const char*>(values.data()), values.size()));
  Tensor t{freshName("Cast"), shape};
  auto& n = node("Cast", {stored}, t);
  setInt(n, "to", onnx::TensorProto::FLOAT);
  return t;
}

// The initializer has one dimension, as ONNX expects for a convolution's bias and for Resize
// scales, while the returned handle pads its shape to four sizes. Use the result by name as a
// parameter, not as a picture.
Tensor GraphBuilder::floats(std::span<const float> values) {
  Tensor t{freshName("values"), {static_cast<std::int64_t>(values.size()), 1, 1, 1}};
  auto* init = graph_.add_initializer();
  init->set_name(t.name);
  init->set_data_type(onnx::TensorProto::FLOAT);
  init->add_dims(static_cast<std::int64_t>(values.size()));
  for (auto v : values) init->add_float_data(v);
  return t;
}

// A single element broadcasts over a tensor of any shape, which pow and the scalar affine rely on.
Tensor GraphBuilder::scalar(float value) { return floats(std::span<const float>(&value, 1)); }

Tensor GraphBuilder::int64Constant(std::span<const std::int64_t> values) {
  Tensor t{freshName("ints"), {static_cast<std::int64_t>(values.size()), 1, 1, 1}};
  auto* init = graph_.add_initializer();
  init->set_name(t.name);
  init->set_data_type(onnx::TensorProto::INT64);
  init->add_dims(static_cast<std::int64_t>(values.size()));
  for (auto v : values) init->add_int64_data(v);
  return t;
}

Tensor GraphBuilder::conv(const Tensor& x, const ConvWeights& w, ConvOptions options) {
  // With groups, each filter sees only its own group's channels. A depthwise filter on 3 channels
  // has groups = 3 and one input channel per group.
  require(x.channels() == w.inChannelsPerGroup * options.groups,
          "conv input channels do not match the weights");
  require(w.outChannels % options.groups == 0, "conv output channels must divide into groups");
  require(std::cmp_equal(w.weights.size(),
                         w.outChannels * w.inChannelsPerGroup * w.kernelH * w.kernelW),
          "conv weight count does not match its shape");
  require(w.bias.empty() || std::cmp_equal(w.bias.size(), w.outChannels),
          "conv bias count does not match its output channels");
  auto pads = options.pads;
  // A negative first entry asks for padding that keeps the size at stride 1. The order is top,
  // left, bottom, right, and each pair adds up to kernel - 1: kernel 3 gets 1 and 1, kernel 2 gets
  // 1 before and 0 after.
  if (pads[0] < 0) pads = {w.kernelH / 2, w.kernelW / 2, (w.kernelH - 1) / 2, (w.kernelW - 1) / 2};

  auto weights = constant({w.outChannels, w.inChannelsPerGroup, w.kernelH, w.kernelW}, w.weights);
  std::vector<std::string> inputs{x.name, weights.name};
  if (!w.bias.empty()) inputs.push_back(floats(w.bias).name);
  Tensor y{freshName("conv"),
           {1, w.outChannels, pooledSize(x.height(), w.kernelH, options.strideH, pads[0], pads[2]),
            pooledSize(x.width(), w.kernelW, options.strideW, pads[1], pads[3])}};
  auto& n = node("Conv", std::move(inputs), y);
  std::array<std::int64_t, 2> kernel{w.kernelH, w.kernelW};
  std::array<std::int64_t, 2> strides{options.strideH, options.strideW};
  setInts(n, "kernel_shape", kernel);
  setInts(n, "strides", strides);
  setInts(n, "pads", pads);
  setInt(n, "group", options.groups);
  return y;
}

// The weights are laid out as input channels, output channels per group, height, width, the
// reverse of conv for the first two. They come as a Tensor, so a byteConstant can serve as the
// filter.
Tensor GraphBuilder::convTranspose(const Tensor& x, const Tensor& weights, std::int64_t groups,
                                   std::int64_t stride, std::int64_t trim) {
  require(x.channels() == weights.shape[0],
          "transposed conv weights must list one filter per input channel");
  const std::int64_t kernelH = weights.shape[2], kernelW = weights.shape[3];
  // Reverses the size formula of a convolution: height 4 with stride 2, kernel 4 and trim 1
  // becomes 3 * 2 + 4 - 2 = 8.
  Tensor y{freshName("deconv"),
           {1, weights.shape[1] * groups, (x.height() - 1) * stride + kernelH - 2 * trim,
            (x.width() - 1) * stride + kernelW - 2 * trim}};
  auto& n = node("ConvTranspose", {x.name, weights.name}, y);
  std::array<std::int64_t, 2> kernel{kernelH, kernelW};
  std::array<std::int64_t, 2> strides{stride, stride};
  std::array<std::int64_t, 4> pads{trim, trim, trim, trim};
  setInts(n, "kernel_shape", kernel);
  setInts(n, "strides", strides);
  setInts(n, "pads", pads);
  setInt(n, "group", groups);
  return y;
}

// The operator type also serves as the name stem, so it must be spelled exactly as ONNX spells it.
Tensor GraphBuilder::unary(const std::string& opType, const Tensor& x) {
  Tensor y{freshName(opType), x.shape};
  node(opType, {x.name}, y);
  return y;
}

Tensor GraphBuilder::relu(const Tensor& x) { return unary("Relu", x); }
Tensor GraphBuilder::sigmoid(const Tensor& x) { return unary("Sigmoid", x); }
Tensor GraphBuilder::tanh(const Tensor& x) { return unary("Tanh", x); }
Tensor GraphBuilder::exp(const Tensor& x) { return unary("Exp", x); }
Tensor GraphBuilder::abs(const Tensor& x) { return unary("Abs", x); }
Tensor GraphBuilder::sqrt(const Tensor& x) { return unary("Sqrt", x); }

Tensor GraphBuilder::pow(const Tensor& x, float exponent) {
  auto e = scalar(exponent);
  Tensor y{freshName("Pow"), x.shape};
  node("Pow", {x.name, e.name}, y);
  return y;
}

Tensor GraphBuilder::binary(const std::string& opType, const Tensor& a, const Tensor& b) {
  // ONNX would broadcast unequal shapes, but the result's shape is simply copied from a, so
  // callers must bring both operands to the same shape first.
  require(a.shape == b.shape, opType + " needs operands of equal shape");
  Tensor y{freshName(opType), a.shape};
  node(opType, {a.name, b.name}, y);
  return y;
}

Tensor GraphBuilder::add(const Tensor& a, const Tensor& b) { return binary("Add", a, b); }
Tensor GraphBuilder::sub(const Tensor& a, const Tensor& b) { return binary("Sub", a, b); }
Tensor GraphBuilder::mul(const Tensor& a, const Tensor& b) { return binary("Mul", a, b); }
Tensor GraphBuilder::div(const Tensor& a, const Tensor& b) { return binary("Div", a, b); }
Tensor GraphBuilder::max(const Tensor& a, const Tensor& b) { return binary("Max", a, b); }
Tensor GraphBuilder::min(const Tensor& a, const Tensor& b) { return binary("Min", a, b); }

Tensor GraphBuilder::affine(const Tensor& x, float scale, float shift) {
  // Neutral steps add no node, so the result can be x itself. The comparisons are exact: a scale
  // of -1 with a shift of 1 adds a Mul and an Add, and a scale of 1 with a shift of 0.5 only an
  // Add.
  if (scale == 1.0f && shift == 0.0f) return x;
  Tensor y = x;
  if (scale != 1.0f) {
    auto s = scalar(scale);
    Tensor scaled{freshName("Mul"), x.shape};
    node("Mul", {y.name, s.name}, scaled);
    y = scaled;
  }
  if (shift != 0.0f) {
    auto s = scalar(shift);
    Tensor shifted{freshName("Add"), x.shape};
    node("Add", {y.name, s.name}, shifted);
    y = shifted;
  }
  return y;
}

Tensor GraphBuilder::affine(const Tensor& x, std::span<const float> scale,
                            std::span<const float> shift) {
  require(std::cmp_equal(scale.size(), x.channels()) && std::cmp_equal(shift.size(), x.channels()),
          "per-channel affine needs one scale and one shift per channel");
  // A depthwise 1×1 convolution is the per-channel affine map the importer handles best.
  ConvWeights w{x.channels(), 1, 1, 1, {scale.begin(), scale.end()}, {shift.begin(), shift.end()}};
  return conv(x, w, {.groups = x.channels()});
}

Tensor GraphBuilder::concat(std::span<const Tensor> parts, std::int64_t axis) {
  require(!parts.empty(), "concat needs at least one part");
  require(axis >= 1 && axis <= 3, "concat joins channels, rows or columns");
  const auto a = static_cast<std::size_t>(axis);
  std::vector<std::string> names;
  Shape shape = parts.front().shape;
  // The joined axis starts at zero and grows by each part, so parts of 3 and 1 channels give 4.
  // The other axes keep the first part's sizes, which the rest must match.
  shape[a] = 0;
  for (const auto& p : parts) {
    for (std::size_t d = 1; d < 4; ++d) {
      require(d == a || p.shape[d] == shape[d], "concat parts differ in size");
    }
    shape[a] += p.shape[a];
    names.push_back(p.name);
  }
  Tensor y{freshName("Concat"), shape};
  auto& n = node("Concat", std::move(names), y);
  setInt(n, "axis", axis);
  return y;
}

// outShape is trusted as given, so callers must derive it from the same bounds. Ends are
// exclusive.
Tensor GraphBuilder::slice(const Tensor& x, std::span<const std::int64_t> starts,
                           std::span<const std::int64_t> ends,
                           std::span<const std::int64_t> axes, Shape outShape) {
  auto s = int64Constant(starts);
  auto e = int64Constant(ends);
  auto a = int64Constant(axes);
  Tensor y{freshName("Slice"), outShape};
  node("Slice", {x.name, s.name, e.name, a.name}, y);
  return y;
}

Tensor GraphBuilder::sliceChannels(const Tensor& x, std::int64_t begin, std::int64_t end) {
  // ONNX quietly clamps slice bounds that lie outside the tensor, which would make the declared
  // shape wrong, so the range is checked here, and likewise in crop.
  require(0 <= begin && begin < end && end <= x.channels(), "channel slice out of range");
  std::array<std::int64_t, 1> starts{begin}, ends{end}, axes{1};
  return slice(x, starts, ends, axes, {1, end - begin, x.height(), x.width()});
}

Tensor GraphBuilder::crop(const Tensor& x, std::int64_t top, std::int64_t left,
                          std::int64_t height, std::int64_t width) {
  require(top >= 0 && left >= 0 && top + height <= x.height() && left + width <= x.width(),
          "crop out of range");
  std::array<std::int64_t, 2> starts{top, left}, ends{top + height, left + width}, axes{2, 3};
  return slice(x, starts, ends, axes, {1, x.channels(), height, width});
}

Tensor GraphBuilder::reflectPad(const Tensor& x, std::int64_t pad) {
  // Reflection does not repeat the edge pixel: a b c d padded by 2 becomes c b a b c d c b. A side
  // of n pixels therefore offers only n - 1 to mirror.
  require(pad < x.height() && pad < x.width(), "reflection padding larger than the picture");
  // ONNX lists the amounts before all four axes first, then those after them; batch and channels
  // get none.
  std::array<std::int64_t, 8> pads{0, 0, pad, pad, 0, 0, pad, pad};
  const auto amounts = int64Constant(pads);
  Tensor y{freshName("Pad"), {1, x.channels(), x.height() + 2 * pad, x.width() + 2 * pad}};
  auto& n = node("Pad", {x.name, amounts.name}, y);
  setString(n, "mode", "reflect");
  return y;
}

Tensor GraphBuilder::maxPool(const Tensor& x, std::int64_t kernel, std::int64_t stride,
                             std::int64_t pad) {
  Tensor y;
  poolNode("MaxPool", x, kernel, stride, pad, y);
  return y;
}

Tensor GraphBuilder::averagePool(const Tensor& x, std::int64_t kernel, std::int64_t stride,
                                 std::int64_t pad) {
  Tensor y;
  // Padding is left out of the divisor, so border averages do not darken: at a corner, a 3 × 3
  // window with padding 1 divides by the 4 real pixels.
  setInt(poolNode("AveragePool", x, kernel, stride, pad, y), "count_include_pad", 0);
  return y;
}

// Returns the node so that averagePool can add its own attribute, which is why the result's handle
// goes out through y.
onnx::NodeProto& GraphBuilder::poolNode(const std::string& opType, const Tensor& x,
                                        std::int64_t kernel, std::int64_t stride,
                                        std::int64_t pad, Tensor& y) {
  y = Tensor{freshName(opType),
             {1, x.channels(), pooledSize(x.height(), kernel, stride, pad, pad),
              pooledSize(x.width(), kernel, stride, pad, pad)}};
  auto& n = node(opType, {x.name}, y);
  std::array<std::int64_t, 2> k{kernel, kernel}, s{stride, stride};
  std::array<std::int64_t, 4> p{pad, pad, pad, pad};
  setInts(n, "kernel_shape", k);
  setInts(n, "strides", s);
  setInts(n, "pads", p);
  return n;
}

Tensor GraphBuilder::globalAveragePool(const Tensor& x) {
  Tensor y{freshName("GlobalAveragePool"), {1, x.channels(), 1, 1}};
  node("GlobalAveragePool", {x.name}, y);
  return y;
}

Tensor GraphBuilder::upsampleNearest(const Tensor& x, std::int64_t factor) {
  require(factor >= 1, "upsample factor must be positive");
  // Resize takes its inputs by position, so an empty region holds the place before the scales;
  // this coordinate mode does not read it.
  Tensor roi = floats({});
  std::array<float, 4> scaleValues{1.0f, 1.0f, static_cast<float>(factor),
                                   static_cast<float>(factor)};
  Tensor scales = floats(scaleValues);
  Tensor y{freshName("Resize"), {1, x.channels(), x.height() * factor, x.width() * factor}};
  auto& n = node("Resize", {x.name, roi.name, scales.name}, y);
  setString(n, "mode", "nearest");
  // Together with floor this maps output position i to input i / factor rounded down: with factor
  // 2, columns 0 and 1 copy column 0, and columns 2 and 3 copy column 1.
  setString(n, "coordinate_transformation_mode", "asymmetric");
  setString(n, "nearest_mode", "floor");
  return y;
}

Tensor GraphBuilder::softmaxChannels(const Tensor& x) {
  Tensor y{freshName("Softmax"), x.shape};
  auto& n = node("Softmax", {x.name}, y);
  setInt(n, "axis", 1);
  return y;
}

// The graph is copied, so the builder is unchanged and can be extended or asked for a model again.
onnx::ModelProto GraphBuilder::model(const std::string& docString) const {
  onnx::ModelProto m;
  m.set_ir_version(kIrVersion);
  m.set_producer_name("drawlume-model-generator");
  m.set_producer_version("1");
  m.set_doc_string(docString);
  auto* opset = m.add_opset_import();
  opset->set_domain("");
  opset->set_version(kOpsetVersion);
  *m.mutable_graph() = graph_;
  return m;
}

}  // namespace drawlume::modelkit
