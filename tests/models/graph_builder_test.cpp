// Every operator the graph builder emits, run through OpenCV DNN and compared with the same
// operation computed by OpenCV's own image functions.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "models/kit/graph_builder.h"
#include "tests/models/net_helpers.h"

namespace drawlume::models::testing {
namespace {

using modelkit::GraphBuilder;
using modelkit::Tensor;

// Each operator test draws a repeatable random picture, sends it through a small graph built
// inside run(), and compares the result with OpenCV's answer by largest single error. Since run()
// adds 0.5 before the operator, every reference has to start from picture + 0.5, not from the
// picture itself. Elementwise operators share one parameterised test fed from a table, while
// operators that move, join or mix pixels have tests of their own. The last test runs no network:
// it only expects the builder to throw while a graph is being put together.
constexpr int kSide = 13;

// A side × side picture of uniform random values (odd sizes catch off-by-one padding).
cv::Mat randomPicture(int channels, int side, double lo, double hi) {
  cv::Mat picture(side, side, CV_32FC(channels));
  // The fixed seed gives the same picture for the same arguments on every run, so a failure can be
  // repeated.
  cv::RNG rng(7);
  rng.fill(picture, cv::RNG::UNIFORM, lo, hi);
  return picture;
}

// Runs `body` on the picture shifted by 0.5 inside the graph, so that the operator under test
// reads a computed value as in real designs rather than the graph input itself.
cv::Mat run(const cv::Mat& picture, const std::function<Tensor(GraphBuilder&, const Tensor&)>& body) {
  return runBody(picture, [&](GraphBuilder& g, const Tensor& x) {
    return body(g, g.affine(x, 1.0f, 0.5f));
  });
}

// One row of the table: `body` adds the operator to a graph, and `reference` does the same
// arithmetic on a cv::Mat. Both must keep the picture's size and its two channels, as the results
// are compared value by value.
struct ElementwiseCase {
  std::string name;
  std::function<Tensor(GraphBuilder&, const Tensor&)> body;
  std::function<cv::Mat(const cv::Mat&)> reference;  // of the shifted input x + 0.5
};

// GoogleTest finds this through the parameter's namespace and prints the case by name in its
// messages instead of dumping the object's bytes.
void PrintTo(const ElementwiseCase& c, std::ostream* os) { *os << c.name; }

class ElementwiseOps : public ::testing::TestWithParam<ElementwiseCase> {};

TEST_P(ElementwiseOps, MatchOpenCvArithmetic) {
  // After the shift the values span about -1.5 to 2.5, so both signs reach relu, abs, max and min.
  // Two channels let the per-channel case tell its factors apart.
  const cv::Mat picture = randomPicture(2, kSide, -2.0, 2.0);
  // Scalar::all is needed with two channels: a bare 0.5 would become a Scalar that shifts the
  // first channel only.
  const cv::Mat shifted = picture + cv::Scalar::all(0.5);  // what run() feeds the operator
  const cv::Mat got = run(picture, GetParam().body);
  const cv::Mat expected = GetParam().reference(shifted);
  // This stops the test on a size mismatch, because cv::norm throws when its two arrays differ in
  // size.
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_LT(cv::norm(got, expected, cv::NORM_INF), 1e-4) << GetParam().name;
}

cv::Mat positive(const cv::Mat& x) { return cv::max(x, 0.0); }

// The two-operand cases pair x with a value computed from x, so both operands have the same shape.
// For sub, x = -1.5 gives -1.5 - 0 = -1.5, and swapped operands would give 1.5. For max and min
// the partner is -x, which makes the references |x| and -|x|.
INSTANTIATE_TEST_SUITE_P(
    GraphBuilder, ElementwiseOps,
    ::testing::Values(
        ElementwiseCase{"relu", [](GraphBuilder& g, const Tensor& x) { return g.relu(x); },
                        positive},
        ElementwiseCase{"sigmoid", [](GraphBuilder& g, const Tensor& x) { return g.sigmoid(x); },
                        [](const cv::Mat& x) {
                          cv::Mat e, r;
                          cv::exp(-x, e);
                          cv::divide(1.0, e + cv::Scalar::all(1.0), r);
                          return r;
                        }},
        ElementwiseCase{"tanh", [](GraphBuilder& g, const Tensor& x) { return g.tanh(x); },
                        [](const cv::Mat& x) {
                          // Uses tanh x = (1 - e) / (1 + e) with e = exp(-2x); at x = 0, e is 1
                          // and the result is 0 / 2 = 0.
                          cv::Mat e;
                          cv::exp(-2 * x, e);
                          return cv::Mat((cv::Scalar::all(1.0) - e) / (e + cv::Scalar::all(1.0)));
                        }},
        ElementwiseCase{"exp", [](GraphBuilder& g, const Tensor& x) { return g.exp(x); },
                        [](const cv::Mat& x) {
                          cv::Mat e;
                          cv::exp(x, e);
                          return e;
                        }},
        ElementwiseCase{"abs", [](GraphBuilder& g, const Tensor& x) { return g.abs(x); },
                        [](const cv::Mat& x) { return cv::Mat(cv::abs(x)); }},
        ElementwiseCase{"sqrt of relu",
                        [](GraphBuilder& g, const Tensor& x) { return g.sqrt(g.relu(x)); },
                        [](const cv::Mat& x) {
                          // Clamping first on both sides keeps negative values away from the
                          // square root, where they would give NaN: -1.5 becomes 0, whose root is
                          // 0.
                          cv::Mat r;
                          cv::sqrt(positive(x), r);
                          return r;
                        }},
        ElementwiseCase{"pow 3", [](GraphBuilder& g, const Tensor& x) { return g.pow(x, 3.0f); },
                        [](const cv::Mat& x) { return cv::Mat(x.mul(x).mul(x)); }},
        ElementwiseCase{"affine", [](GraphBuilder& g, const Tensor& x) { return g.affine(x, -3.0f, 2.0f); },
                        [](const cv::Mat& x) { return cv::Mat(x * -3.0 + cv::Scalar::all(2.0)); }},
        ElementwiseCase{"per-channel affine",
                        [](GraphBuilder& g, const Tensor& x) {
                          // One scale and one shift per channel: x = 1.5 becomes 3 in the first
                          // channel and -1.5 + 5 = 3.5 in the second.
                          const std::array<float, 2> scale{2.0f, -1.0f}, shift{0.0f, 5.0f};
                          return g.affine(x, scale, shift);
                        },
                        [](const cv::Mat& x) { return cv::Mat(x.mul(cv::Scalar(2, -1)) + cv::Scalar(0, 5)); }},
        ElementwiseCase{"add", [](GraphBuilder& g, const Tensor& x) { return g.add(x, g.relu(x)); },
                        [](const cv::Mat& x) { return cv::Mat(x + positive(x)); }},
        ElementwiseCase{"sub", [](GraphBuilder& g, const Tensor& x) { return g.sub(x, g.relu(x)); },
                        [](const cv::Mat& x) { return cv::Mat(x - positive(x)); }},
        ElementwiseCase{"mul", [](GraphBuilder& g, const Tensor& x) { return g.mul(x, g.relu(x)); },
                        [](const cv::Mat& x) { return cv::Mat(x.mul(positive(x))); }},
        ElementwiseCase{"div",
                        [](GraphBuilder& g, const Tensor& x) {
                          // The divisor is relu(x) + 1, never below 1, so no value is divided by
                          // zero: x = 2 gives 2 / 3, and x = -1.5 gives -1.5 / 1.
                          return g.div(x, g.affine(g.relu(x), 1.0f, 1.0f));
                        },
                        [](const cv::Mat& x) { return cv::Mat(x / (positive(x) + cv::Scalar::all(1.0))); }},
        ElementwiseCase{"max", [](GraphBuilder& g, const Tensor& x) { return g.max(x, g.affine(x, -1.0f, 0.0f)); },
                        [](const cv::Mat& x) { return cv::Mat(cv::abs(x)); }},
        ElementwiseCase{"min", [](GraphBuilder& g, const Tensor& x) { return g.min(x, g.affine(x, -1.0f, 0.0f)); },
                        [](const cv::Mat& x) { return cv::Mat(-cv::abs(x)); }}),
    [](const auto& testInfo) {
      std::string name = testInfo.param.name;
      // GoogleTest accepts only letters, digits and underscores here, so "sqrt of relu" becomes
      // "sqrt_of_relu". Names must still differ from each other after this replacement.
      for (auto& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(GraphBuilderShapes, ConvolutionMatchesFilter2DWithZeroBorder) {
  const cv::Mat picture = randomPicture(1, kSide, 0.0, 1.0);
  // The kernel has no symmetry, so a flipped or transposed kernel would change the result.
  // filter2D does not flip its kernel, and neither does ONNX convolution.
  const cv::Matx33f kernel(1, 2, 0, -1, 3, 1, 0, -2, 4);
  const cv::Mat got = run(picture, [&](GraphBuilder& g, const Tensor& x) {
    return g.conv(x, {1, 1, 3, 3, std::vector<float>(kernel.val, kernel.val + 9), {0.5f}});
  });
  cv::Mat expected;
  // The zero border surrounds the shifted picture, so pixels outside it count as 0, not 0.5. The
  // 0.5 after the anchor is the convolution's bias.
  cv::filter2D(picture + cv::Scalar::all(0.5), expected, CV_32F, kernel, {-1, -1}, 0.5, cv::BORDER_CONSTANT);
  EXPECT_LT(cv::norm(got, expected, cv::NORM_INF), 1e-4);
}

TEST(GraphBuilderShapes, PoolingMatchesMorphologyAndResizing) {
  // A side of 16 divides evenly into the 4 × 4 blocks averaged below.
  const cv::Mat picture = randomPicture(1, 16, 0.0, 1.0);
  const cv::Mat shifted = picture + cv::Scalar::all(0.5);
  const cv::Mat maxPooled = run(picture, [](GraphBuilder& g, const Tensor& x) { return g.maxPool(x, 3, 1, 1); });
  cv::Mat dilated;
  // Max pooling ignores its padding. Replicated border pixels are copies of pixels already inside
  // the window, so they cannot change the maximum either.
  cv::dilate(shifted, dilated, cv::Mat::ones(3, 3, CV_8U), {-1, -1}, 1, cv::BORDER_REPLICATE);
  EXPECT_LT(cv::norm(maxPooled, dilated, cv::NORM_INF), 1e-5);

  const cv::Mat averaged = run(picture, [](GraphBuilder& g, const Tensor& x) { return g.averagePool(x, 4, 4, 0); });
  cv::Mat area;
  // At a whole-number reduction INTER_AREA is the plain mean of each block, here 16 / 4 = 4 blocks
  // a side.
  cv::resize(shifted, area, {4, 4}, 0, 0, cv::INTER_AREA);
  EXPECT_LT(cv::norm(averaged, area, cv::NORM_INF), 1e-5);

  const cv::Mat enlarged = run(picture, [](GraphBuilder& g, const Tensor& x) { return g.upsampleNearest(x, 3); });
  cv::Mat nearest;
  cv::resize(shifted, nearest, {48, 48}, 0, 0, cv::INTER_NEAREST);
  EXPECT_LT(cv::norm(enlarged, nearest, cv::NORM_INF), 1e-5);

  const cv::Mat mean = run(picture, [](GraphBuilder& g, const Tensor& x) { return g.globalAveragePool(x); });
  EXPECT_NEAR(mean.at<float>(0, 0), cv::mean(shifted)[0], 1e-5);
}

TEST(GraphBuilderShapes, PaddingCroppingAndJoiningPlacePixels) {
  const cv::Mat picture = randomPicture(1, kSide, 0.0, 1.0);
  const cv::Mat shifted = picture + cv::Scalar::all(0.5);
  const cv::Mat padded = run(picture, [](GraphBuilder& g, const Tensor& x) { return g.reflectPad(x, 4); });
  cv::Mat mirrored;
  // REFLECT_101 mirrors without repeating the edge pixel: row -1 is row 1 and row -4 is row 4. The
  // side grows from 13 to 21.
  cv::copyMakeBorder(shifted, mirrored, 4, 4, 4, 4, cv::BORDER_REFLECT_101);
  EXPECT_LT(cv::norm(padded, mirrored, cv::NORM_INF), 1e-6);

  const cv::Mat cropped = run(picture, [](GraphBuilder& g, const Tensor& x) { return g.crop(x, 2, 5, 7, 4); });
  // crop takes top, left, height, width, while cv::Rect takes x, y, width, height, hence the
  // changed order. Unequal numbers make a swap show up.
  EXPECT_LT(cv::norm(cropped, shifted(cv::Rect(5, 2, 4, 7)), cv::NORM_INF), 1e-6);

  for (std::int64_t axis : {2, 3}) {
    const cv::Mat joined = run(picture, [&](GraphBuilder& g, const Tensor& x) {
      // The second part is doubled so that joining in the wrong order would be noticed. Axis 2
      // stacks rows into 26 × 13, axis 3 puts columns side by side into 13 × 26.
      const std::array parts{x, g.affine(x, 2.0f, 0.0f)};
      return g.concat(parts, axis);
    });
    cv::Mat expected;
    if (axis == 2) cv::vconcat(shifted, shifted * 2, expected);
    else cv::hconcat(shifted, shifted * 2, expected);
    EXPECT_LT(cv::norm(joined, expected, cv::NORM_INF), 1e-6) << "axis " << axis;
  }
}

TEST(GraphBuilderShapes, ChannelOperationsKeepChannelOrder) {
  const cv::Mat picture = randomPicture(3, kSide, -1.0, 1.0);
  std::vector<cv::Mat> planes;
  cv::split(picture + cv::Scalar::all(0.5), planes);
  // The end of the range is exclusive: 1 to 2 selects the middle channel alone.
  const cv::Mat second = run(picture, [](GraphBuilder& g, const Tensor& x) { return g.sliceChannels(x, 1, 2); });
  EXPECT_LT(cv::norm(second, planes[1], cv::NORM_INF), 1e-6);

  const cv::Mat softmax = run(picture, [](GraphBuilder& g, const Tensor& x) { return g.softmaxChannels(x); });
  cv::Mat sum;
  cv::transform(softmax, sum, cv::Matx13f(1, 1, 1));
  EXPECT_LT(cv::norm(sum, cv::Mat(sum.size(), CV_32F, cv::Scalar(1)), cv::NORM_INF), 1e-5);
  // The largest input channel gets the largest weight.
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The unshifted picture serves here, since adding 0.5 to all three channels does not change
      // which is largest.
      const auto in = picture.at<cv::Vec3f>(y, x);
      const auto out = softmax.at<cv::Vec3f>(y, x);
      const auto argmax = [](const cv::Vec3f& v) { return v[0] >= v[1] ? (v[0] >= v[2] ? 0 : 2) : (v[1] >= v[2] ? 1 : 2); };
      EXPECT_EQ(argmax(in), argmax(out));
    }
  }
}

// The kernel is a byte constant, as texture tiles are: signed values, the largest included, come
// through as the same floats.
TEST(GraphBuilderShapes, TransposedConvolutionScattersByteKernels) {
  cv::Mat ones(2, 3, CV_32F, cv::Scalar(0.5));  // becomes 1 after the shift in run()
  const std::vector<std::int8_t> kernel{1, -2, 127, -128};
  const cv::Mat got = run(ones, [&](GraphBuilder& g, const Tensor& x) {
    return g.convTranspose(x, g.byteConstant({1, 1, 2, 2}, kernel), 1, 2);
  });
  const cv::Mat values = (cv::Mat_<float>(2, 2) << 1, -2, 127, -128);
  cv::Mat expected;
  // With a step of 2 equal to the kernel's side, the copies touch without overlapping, so a 2 × 3
  // input of ones yields the kernel tiled to 4 × 6. Read as unsigned bytes, -2 would come out as
  // 254.
  cv::repeat(values, 2, 3, expected);
  EXPECT_LT(cv::norm(got, expected, cv::NORM_INF), 1e-6);
}

TEST(GraphBuilderChecks, RefuseShapesTheImporterWouldMisread) {
  GraphBuilder g("bad");
  const auto a = g.input("a", {1, 3, 8, 8});
  const auto gray = g.conv(a, {1, 3, 1, 1, {1, 1, 1}, {}});
  // Three channels against one: ONNX broadcasting would allow this, but the builder must refuse
  // it.
  EXPECT_THROW(g.add(a, gray), std::invalid_argument);
  EXPECT_THROW(g.conv(a, {1, 2, 1, 1, {1, 1}, {}}), std::invalid_argument);
  // Starting at 4 with a length of 8 would reach 12 in a picture only 8 wide and high; likewise
  // the slice below ends at 4 of 3 channels.
  EXPECT_THROW(g.crop(a, 4, 4, 8, 8), std::invalid_argument);
  EXPECT_THROW(g.sliceChannels(a, 2, 4), std::invalid_argument);
  const auto used = g.relu(a);
  // The result is dropped because only the read matters: a tensor that another node already
  // consumes must be refused as the graph's output.
  g.relu(used);
  EXPECT_THROW(g.output(used, "out"), std::invalid_argument);
}

}  // namespace
}  // namespace drawlume::models::testing
