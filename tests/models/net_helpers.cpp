/*
 * Carries pictures from OpenCV's interleaved layout to the planar blobs that networks take and
 * back, and supplies test pictures and measures for judging the results. A stylised picture passes
 * through modelInput, toBlob, forward and fromBlob in that order; runBody follows the same route
 * from toBlob on, with a network built for that one call. Colour order turns from BGR to RGB once,
 * in modelInput. Values stay on the 0…255 scale, and output is left unclamped until lightness
 * limits it.
 */
#include "tests/models/net_helpers.h"

#include <filesystem>
#include <stdexcept>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "models/kit/bundle.h"

namespace drawlume::models {

// Lives in the namespace of Design, not in the testing one, because GoogleTest finds PrintTo
// through the argument's own namespace.
void PrintTo(const Design& design, std::ostream* os) { *os << design.name; }

}  // namespace drawlume::models

namespace drawlume::models::testing {

cv::dnn::Net loadNet(const onnx::ModelProto& model) {
  const auto bytes = modelkit::serializeModel(model).value();
  return cv::dnn::readNetFromONNX(bytes.data(), bytes.size());
}

cv::dnn::Net loadBundle(const Design& design) {
  const auto path = std::filesystem::path(DRAWLUME_MODEL_DIR) /
                    (std::string(design.name) + ".mlmodelc") / "model.onnx";
  return cv::dnn::readNetFromONNX(path.string());
}

cv::Mat forward(cv::dnn::Net& net, const cv::Mat& blob, const std::string& input) {
  net.setInput(blob, input);
  // The net may hand back a Mat that shares its internal output buffer, so the clone keeps this
  // result intact when the same net runs again.
  return net.forward().clone();
}

cv::Mat runBody(const cv::Mat& picture,
                const std::function<modelkit::Tensor(modelkit::GraphBuilder&,
                                                     const modelkit::Tensor&)>& body) {
  modelkit::GraphBuilder g("test");
  // The input takes its shape from the picture: 3 channels, 20 rows and 30 columns give {1, 3, 20,
  // 30}. The name "x" must match the one passed to forward below.
  const auto x = g.input("x", {1, picture.channels(), picture.rows, picture.cols});
  g.output(body(g, x), "y");
  auto net = loadNet(g.model("test"));
  return fromBlob(forward(net, toBlob(picture), "x"));
}

cv::Mat toBlob(const cv::Mat& picture) {
  std::vector<cv::Mat> planes;
  cv::split(picture, planes);
  const int shape[] = {1, picture.channels(), picture.rows, picture.cols};
  cv::Mat blob(4, shape, CV_32F);
  for (int c = 0; c < picture.channels(); ++c) {
    // The destination is a header over the blob's own memory. Its size and type already match, so
    // convertTo writes in place; a mismatch would make it allocate elsewhere and leave the blob
    // unfilled.
    planes[static_cast<std::size_t>(c)].convertTo(
        cv::Mat(picture.rows, picture.cols, CV_32F, blob.ptr<float>(0, c)), CV_32F);
  }
  return blob;
}

cv::Mat fromBlob(const cv::Mat& blob) {
  std::vector<cv::Mat> planes;
  for (int c = 0; c < blob.size[1]; ++c) {
    // Reads batch item 0 only. The const_cast serves the Mat constructor, which wants a mutable
    // pointer; nothing writes through it.
    planes.push_back(cv::Mat(blob.size[2], blob.size[3], CV_32F,
                             const_cast<float*>(blob.ptr<float>(0, c)))
                         .clone());
  }
  cv::Mat picture;
  cv::merge(planes, picture);
  return picture;
}

cv::Mat modelInput(const Design& design, const cv::Mat& bgr) {
  // The last dimension is used for both sides, so a picture that isn't square is squeezed rather
  // than cropped.
  const auto side = static_cast<int>(inputFeature(design.kind).shape[3]);
  cv::Mat resized, rgb;
  cv::resize(bgr, resized, {side, side}, 0, 0, cv::INTER_AREA);
  cv::cvtColor(resized, rgb, cv::COLOR_BGR2RGB);
  rgb.convertTo(rgb, CV_32F);
  return rgb;
}

cv::Mat stylize(cv::dnn::Net& net, const Design& design, const cv::Mat& bgr) {
  return fromBlob(forward(net, toBlob(modelInput(design, bgr)), inputFeature(design.kind).name));
}

const std::vector<Photo>& fixturePhotos() {
  // Built on the first call and kept. The Mats share their pixels with any shallow copy, so a test
  // must clone a photo before drawing on it.
  static const std::vector<Photo> photos = [] {
    std::vector<Photo> all;
    for (const char* name : {"face", "animal", "landscape"}) {
      const auto path = std::filesystem::path(DRAWLUME_MODEL_FIXTURES) / (std::string(name) + ".jpg");
      cv::Mat bgr = cv::imread(path.string(), cv::IMREAD_COLOR);
      if (bgr.empty()) throw std::runtime_error("missing fixture photo " + path.string());
      all.push_back({name, bgr});
    }
    // Flat shapes with hard edges over a soft gradient: posters, logos and line art.
    cv::Mat scene(384, 384, CV_8UC3);
    // Integer division keeps each channel within a byte: over 384 pixels blue runs from 120 to
    // 215, green from 150 to 213 and red from 200 down to 124.
    for (int y = 0; y < scene.rows; ++y) {
      for (int x = 0; x < scene.cols; ++x) {
        scene.at<cv::Vec3b>(y, x) = {static_cast<uchar>(120 + y / 4), static_cast<uchar>(150 + x / 6),
                                     static_cast<uchar>(200 - y / 5)};
      }
    }
    cv::circle(scene, {130, 150}, 80, {40, 90, 210}, cv::FILLED, cv::LINE_AA);
    cv::rectangle(scene, {220, 60}, {340, 300}, {30, 30, 30}, cv::FILLED);
    cv::ellipse(scene, {250, 300}, {90, 40}, 20, 0, 360, {220, 240, 250}, cv::FILLED, cv::LINE_AA);
    all.push_back({"shapes", scene});
    return all;
  }();
  return photos;
}

double meanAbsDifference(const cv::Mat& a, const cv::Mat& b) {
  // OpenCV evaluates this expression as absdiff, so 8-bit pictures don't lose negative differences
  // to saturation.
  const cv::Scalar perChannel = cv::mean(cv::abs(a - b));
  // Channels the picture lacks are 0 in the Scalar: means of 2, 4 and 6 give 12 / 3 = 4.
  return (perChannel[0] + perChannel[1] + perChannel[2] + perChannel[3]) / a.channels();
}

cv::Mat lightness(const cv::Mat& rgb) {
  cv::Mat clamped = cv::max(cv::min(rgb, 255.0), 0.0);
  cv::Mat gray;
  // The weights assume RGB order and sum to 1 before the division, so white gives 1 and pure green
  // 0.587.
  cv::transform(clamped, gray, cv::Matx13f(0.299f / 255, 0.587f / 255, 0.114f / 255));
  return gray;
}

cv::Mat edgeStrength(const cv::Mat& gray, int side) {
  cv::Mat small, dx, dy, magnitude;
  // Reducing first averages fine texture away, leaving the larger contours for Sobel to measure.
  cv::resize(gray, small, {side, side}, 0, 0, cv::INTER_AREA);
  cv::Sobel(small, dx, CV_32F, 1, 0);
  cv::Sobel(small, dy, CV_32F, 0, 1);
  cv::magnitude(dx, dy, magnitude);
  return magnitude;
}

double correlation(const cv::Mat& a, const cv::Mat& b) {
  cv::Scalar meanA, sdA, meanB, sdB;
  cv::meanStdDev(a, meanA, sdA);
  cv::meanStdDev(b, meanB, sdB);
  const double covariance = cv::mean((a - meanA[0]).mul(b - meanB[0]))[0];
  // Mean and standard deviation both divide by the pixel count, so identical pictures give about
  // 1. The small term turns 0 / 0 for a flat picture into 0.
  return covariance / (sdA[0] * sdB[0] + 1e-12);
}

}  // namespace drawlume::models::testing
