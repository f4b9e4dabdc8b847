#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "models/designs/registry.h"
#include "models/kit/graph_builder.h"

namespace drawlume::models {
// Names designs in test output.
void PrintTo(const Design& design, std::ostream* os);
}  // namespace drawlume::models

// Running networks and pictures through OpenCV DNN the way the app does, for the model tests.
namespace drawlume::models::testing {

// A network loaded from serialised model bytes.
cv::dnn::Net loadNet(const onnx::ModelProto& model);
// The network of a design's bundle in the build's model folder.
cv::dnn::Net loadBundle(const Design& design);

// Runs a net on an NCHW float blob fed under `input`, returning its first output blob.
cv::Mat forward(cv::dnn::Net& net, const cv::Mat& blob, const std::string& input);
// Runs a model of `design` on a BGR 8-bit picture resized to the design's input size and returns
// the output as an RGB CV_32FC3 picture with values as the model gave them (nominally 0…255).
cv::Mat stylize(cv::dnn::Net& net, const Design& design, const cv::Mat& bgr);
// The same picture as the model receives it: resized, RGB, CV_32FC3 0…255.
cv::Mat modelInput(const Design& design, const cv::Mat& bgr);

// Builds `body` over one input shaped like `picture` (a CV_32F picture of any channel count),
// runs it through OpenCV DNN and returns the output as a picture.
cv::Mat runBody(const cv::Mat& picture,
                const std::function<modelkit::Tensor(modelkit::GraphBuilder&,
                                                     const modelkit::Tensor&)>& body);

// A 4-D NCHW float blob from a CV_32F picture with 1 or more channels, and back.
cv::Mat toBlob(const cv::Mat& picture);
cv::Mat fromBlob(const cv::Mat& blob);

// A named test picture.
struct Photo {
  std::string name;
  cv::Mat bgr;
};
// A portrait, an animal and a landscape (small copies of free photos in tests/models/fixtures),
// and a generated scene of flat shapes on a gradient.
const std::vector<Photo>& fixturePhotos();

// Mean absolute difference per channel value between two pictures of equal size and type.
double meanAbsDifference(const cv::Mat& a, const cv::Mat& b);
// Luminance 0…1 of an RGB CV_32FC3 picture in 0…255, clamped as the app clamps model output.
cv::Mat lightness(const cv::Mat& rgb);
// Gradient magnitude of a one-channel picture after reduction to `side` × `side`.
cv::Mat edgeStrength(const cv::Mat& gray, int side);
// Pearson correlation of two one-channel float pictures.
double correlation(const cv::Mat& a, const cv::Mat& b);

}  // namespace drawlume::models::testing
