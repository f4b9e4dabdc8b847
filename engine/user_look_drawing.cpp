#include "engine/user_look_drawing.h"

#include <algorithm>
#include <array>
#include <span>
#include <new>

#include <opencv2/imgproc.hpp>

#include "engine/buffer_conversions.h"
#include "engine/detailed_drawing.h"
#include "engine/model_wrappers.h"
#include "engine/tiled_drawing.h"
#include "platform/imaging/render_guard.h"
#include "platform/ml/bundle_file.h"
#include "platform/ml/model_description.h"
#include "platform/ml/wire_lengths.h"

namespace drawlume {

namespace {

constexpr int kWorkingSide = 512;
constexpr int kEnhanceSide = 256;
// The side of the picture a look is tried on when it takes any size.
constexpr int kTrialSide = 64;
// A network that takes any size draws a larger picture in pieces of at most this side, each run
// with this much of the picture around it, so memory stays that of one piece and its edges see
// what lies beyond them.
constexpr int kTileSide = 1024;
constexpr int kTileMargin = 64;

using Drawn = std::expected<ImagePtr, std::string>;

// The runtime's reason on one line: it writes some over several.
std::string oneLine(std::string text) {
  std::ranges::replace(text, '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A R G B pixels to a float tensor in the look's conventions.
cv::Mat tensorFromPixels(const cv::Mat& argb, const UserLook& look) {
  cv::Mat colour(argb.size(), CV_8UC3);
  // A R G B → R G B or B G R.
  const int rgb[] = {1, 0, 2, 1, 3, 2};
  const int bgr[] = {3, 0, 2, 1, 1, 2};
  cv::mixChannels(&argb, 1, &colour, 1, look.order == ChannelOrder::RGB ? rgb : bgr, 3);
  cv::Mat values;
  colour.convertTo(values, CV_32F, look.range == ValueRange::Unit ? 1.0 / 255 : 1.0);
  if (look.layout == TensorLayout::NCHW) return cv::dnn::blobFromImage(values);
  const int shape[] = {1, values.rows, values.cols, 3};
  return cv::Mat(4, shape, CV_32F, values.data).clone();
}

// A network's output tensor to B G R A pixels; empty when it is not one picture of three channels
// in the look's layout. Values outside the range are clamped; ones that are not numbers become 0.
cv::Mat pixelsFromTensor(const cv::Mat& tensor, const UserLook& look) {
  const bool nchw = look.layout == TensorLayout::NCHW;
  if (tensor.dims != 4 || tensor.type() != CV_32F || tensor.size[0] != 1 ||
      tensor.size[nchw ? 1 : 3] != 3) {
    return {};
  }
  const int height = tensor.size[nchw ? 2 : 1];
  const int width = tensor.size[nchw ? 3 : 2];
  cv::Mat colour;
  if (nchw) {
    std::vector<cv::Mat> planes;
    for (int c = 0; c < 3; ++c) {
      planes.emplace_back(height, width, CV_32F,
                          const_cast<float*>(tensor.ptr<float>()) +
                              static_cast<std::size_t>(c) * height * width);
    }
    cv::merge(planes, colour);
  } else {
    colour = cv::Mat(height, width, CV_32FC3, const_cast<float*>(tensor.ptr<float>())).clone();
  }
  cv::Mat values = colour.reshape(1);
  cv::patchNaNs(values, 0);
  cv::Mat bytes;
  colour.convertTo(bytes, CV_8U, look.range == ValueRange::Unit ? 255.0 : 1.0);
  cv::Mat bgra;
  cv::cvtColor(bytes, bgra, look.order == ChannelOrder::RGB ? cv::COLOR_RGB2BGRA : cv::COLOR_BGR2BGRA);
  return bgra;
}

// `from` laid over `to` as `scale` enlarges it, rounded to whole pixels.
cv::Rect scaled(const cv::Rect& from, double scaleX, double scaleY) {
  const int left = static_cast<int>(std::lround(from.x * scaleX));
  const int top = static_cast<int>(std::lround(from.y * scaleY));
  return {left, top, static_cast<int>(std::lround((from.x + from.width) * scaleX)) - left,
          static_cast<int>(std::lround((from.y + from.height) * scaleY)) - top};
}

}  // namespace

UserLookNetwork::UserLookNetwork(UserLook look, cv::dnn::Net net)
    : look_(std::move(look)), net_(std::move(net)) {}

std::expected<UserLookNetwork, std::string> UserLookNetwork::load(const UserLook& look) {
  const std::string where = look.network.string();
  try {
    const auto bytes = ml::readBundleFile(look.network, ml::kMaxNetworkBytes, ml::checkWireLengths);
    if (!bytes) return std::unexpected(bytes.error().message);
    // The importer trusts what it reads, so the file is checked again as it is now.
    if (auto graph = ml::readGraphSignature(*bytes, where); !graph) {
      return std::unexpected(graph.error().message);
    }
    cv::dnn::Net net = cv::dnn::readNetFromONNX(bytes->data(), bytes->size());
    if (net.empty()) return std::unexpected(where + ": the network is empty");
    return UserLookNetwork(look, std::move(net));
  } catch (const cv::Exception& exception) {
    return std::unexpected(where + ": the network cannot be loaded: " + oneLine(exception.err));
  } catch (const std::bad_alloc&) {
    return std::unexpected(where + ": not enough memory to load the network");
  }
}

std::expected<cv::Mat, std::string> UserLookNetwork::run(const cv::Mat& argb) const {
  cv::Mat output;
  try {
    net_.setInput(tensorFromPixels(argb, look_), look_.input);
    output = net_.forward(look_.output);
  } catch (const cv::Exception& exception) {
    return std::unexpected("the network fails to run: " + oneLine(exception.err));
  }
  cv::Mat picture = pixelsFromTensor(output, look_);
  if (picture.empty()) return std::unexpected(std::string("the network's output is not a picture"));
  return picture;
}

std::expected<cv::Mat, std::string> UserLookNetwork::runInTiles(const cv::Mat& argb) const {
  // Each piece's own part comes back at the size it went in: a network that enlarges is reduced
  // again, as the look is redrawn at the photo's size afterwards anyway.
  const auto drawTile = [this](std::span<const cv::Mat> framed)
      -> std::expected<cv::Mat, std::string> {
    auto piece = run(framed.front());
    if (!piece) return piece;
    const double scaleX = static_cast<double>(piece->cols) / framed.front().cols;
    const double scaleY = static_cast<double>(piece->rows) / framed.front().rows;
    const cv::Rect own =
        scaled(cv::Rect(kTileMargin, kTileMargin, kTileSide, kTileSide), scaleX, scaleY);
    if (own.empty() || (own & cv::Rect(0, 0, piece->cols, piece->rows)) != own) {
      return std::unexpected(std::string("the network's output is too small"));
    }
    if (own.size() == cv::Size(kTileSide, kTileSide)) return (*piece)(own).clone();
    cv::Mat tile;
    cv::resize((*piece)(own), tile, {kTileSide, kTileSide}, 0, 0, cv::INTER_AREA);
    return tile;
  };
  const std::array layers{argb};
  return drawInTiles(layers, kTileSide, kTileMargin, drawTile, RenderControl{});
}

std::expected<ImagePtr, std::string> UserLookNetwork::draw(const Image& image, int width,
                                                           int height) const {
  const auto input = makePixelBuffer(image, width, height, PixelFormat::ARGB32,
                                     ColorSpace::DeviceRGB, BitmapLayout::NoneSkipFirst);
  if (!input) return std::unexpected(std::string("the network's input cannot be drawn"));
  const PixelBufferLock lock(*input);
  if (!lock.ok()) return std::unexpected(std::string("the network's input cannot be read"));
  const cv::Mat pixels = lock.pixels();
  const bool tiled = look_.anySize() && (pixels.cols > kTileSide || pixels.rows > kTileSide);
  auto picture = tiled ? runInTiles(pixels) : run(pixels);
  if (!picture) return std::unexpected(picture.error());
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(*picture), true));
}

std::expected<ImagePtr, std::string> drawUserLook(const UserLook& look, const Image& photo,
                                                  DetailLevel detail,
                                                  const ml::BundleLocator& locator) {
  return guardRender([&]() -> Drawn {
    const auto network = UserLookNetwork::load(look);
    if (!network) return std::unexpected(network.error());
    const bool working = detail == DetailLevel::Standard || !look.anySize();
    const DetailPlan plan = detailPlan(detail, photo.size());
    const int width = !look.anySize() ? look.width : working ? kWorkingSide : plan.width;
    const int height = !look.anySize() ? look.height : working ? kWorkingSide : plan.height;
    Drawn drawn = network->draw(photo, width, height);
    if (!drawn) return drawn;
    if (look.enhance && detail == DetailLevel::Standard) {
      const auto model = enhance::load(ml::ModelConfiguration{}, locator);
      if (!model) return std::unexpected("model enhance: " + model.error().message);
      auto input = makePixelBuffer(**drawn, kEnhanceSide, kEnhanceSide, PixelFormat::ARGB32,
                                   ColorSpace::DeviceRGB, BitmapLayout::NoneSkipFirst);
      if (!input) return std::unexpected(std::string("the enhancement input cannot be drawn"));
      auto enhanced = model->predictImage(std::move(input));
      if (!enhanced) return std::unexpected("model enhance: " + enhanced.error().message);
      drawn = imageFromPixelBuffer(std::move(*enhanced));
    }
    return renderRedrawnImage(**drawn, photo.size(), 1.0);
  });
}

std::expected<void, std::string> tryUserLook(const UserLook& look) {
  const auto network = UserLookNetwork::load(look);
  if (!network) return std::unexpected(network.error());
  const int width = look.anySize() ? kTrialSide : look.width;
  const int height = look.anySize() ? kTrialSide : look.height;
  const Image grey(std::make_shared<const Bitmap>(
      cv::Mat(height, width, CV_8UC4, cv::Scalar(128, 128, 128, 255)), true));
  const auto drawn = guardRender([&] { return network->draw(grey, width, height); });
  if (!drawn) return std::unexpected(drawn.error());
  return {};
}

}  // namespace drawlume
