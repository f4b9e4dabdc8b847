#pragma once

#include <expected>
#include <string>

#include <opencv2/dnn.hpp>

#include "engine/detail_level.h"
#include "engine/user_look.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// The network of a user look, loaded and ready to draw. Its pictures are turned into the tensors
// the look's conventions call for (layout, channel order, value range) and back.
class UserLookNetwork {
 public:
  // Reads the network file within the bounds of describeUserLook and imports it; the reason,
  // naming the file, otherwise.
  static std::expected<UserLookNetwork, std::string> load(const UserLook& look);

  // `image` stretched to `width` × `height` pixels (transparent parts over white), through the
  // network; the network's picture, of the size it gives, upright at scale 1. A network that
  // takes any size draws a large picture in tiles with a margin (engine/tiled_drawing.h), at the
  // size it went in.
  std::expected<ImagePtr, std::string> draw(const Image& image, int width, int height) const;

 private:
  UserLookNetwork(UserLook look, cv::dnn::Net net);
  // The network once on A R G B pixels; its picture in B G R A.
  std::expected<cv::Mat, std::string> run(const cv::Mat& argb) const;
  // The same tile by tile, each tile's own part of its picture put together.
  std::expected<cv::Mat, std::string> runInTiles(const cv::Mat& argb) const;

  UserLook look_;
  // Running a network mutates its internal buffers; one network serves one thread.
  mutable cv::dnn::Net net_;
};

// The look drawn from `photo`: a fixed-size network at its size, an any-size one on the 512 × 512
// working copy at Standard and on a copy of the photo's shape at High and Full (as detailPlan
// sizes it, in pieces); then the enhancement model at Standard when the look asks for it (found by
// `locator`), and the picture enlarged to the photo's point size at scale 1, upright. The reason
// when a step fails or memory runs out; never throws. The monochrome finish is the caller's.
std::expected<ImagePtr, std::string> drawUserLook(const UserLook& look, const Image& photo,
                                                  DetailLevel detail,
                                                  const ml::BundleLocator& locator);

// Loads the look's network and runs it once on a small picture, so a network that cannot run is
// found before it is offered; the reason otherwise.
std::expected<void, std::string> tryUserLook(const UserLook& look);

}  // namespace drawlume
