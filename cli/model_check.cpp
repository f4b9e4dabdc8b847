/*
 * Tests the models by running them. For each built-in model, checkModel has probeModel load it and
 * predict once on the ramp from probeInput, then prints the outcome as a text line or a JSON
 * member. checkModels goes through the style models, then `enhance`, then the user's looks, which
 * findMineLooks has already tried. Results go to stdout and errors to stderr, so the JSON stays
 * parseable. The JSON is written piece by piece, which makes the order of the prints and the value
 * of `separator` part of its syntax.
 */
#include "cli/model_check.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "cli/commands.h"
#include "cli/failures.h"
#include "cli/json.h"
#include "cli/mine_looks.h"
#include "cli/steps.h"
#include "engine/buffer_conversions.h"
#include "engine/model_wrappers.h"
#include "platform/imaging/printable_name.h"

namespace drawlume::cli {

namespace {

// A smooth colour ramp of the model's input size, so every model sees real variation.
std::shared_ptr<PixelBuffer> probeInput(int width, int height) {
  cv::Mat ramp(height, width, CV_8UC4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division keeps each value below 255, so the casts cannot wrap: at width 224 the
      // last column gives 255 * 223 / 224 = 253.
      ramp.at<cv::Vec4b>(y, x) = {static_cast<uchar>(255 * x / width),
                                  static_cast<uchar>(255 * y / height),
                                  static_cast<uchar>(255 - 255 * x / width), 255};
    }
  }
  const Image image(std::make_shared<const Bitmap>(std::move(ramp), true));
  return makePixelBuffer(image, width, height, PixelFormat::ARGB32, ColorSpace::DeviceRGB,
                         BitmapLayout::NoneSkipFirst);
}

// What one prediction of a model showed.
struct Probe {
  int inputWidth = 0;
  int inputHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  long long milliseconds = 0;
};

template <class Wrapper>
std::expected<Probe, std::string> probeModel(const ml::BundleLocator& locator) {
  const auto model = Wrapper::load(ml::ModelConfiguration{}, locator);
  if (!model) return std::unexpected(model.error().message);
  // The shape is read as batch, channels, height, width, so index 3 is the width and index 2 the
  // height. The model must have at least one input with four dimensions.
  const auto& shape = model->model.description().inputs.front().shape;
  const auto start = std::chrono::steady_clock::now();
  // The time covers building the ramp and its pixel buffer as well as the prediction, but not
  // loading the model.
  const auto image = model->predictImage(probeInput(shape[3], shape[2]));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (!image) return std::unexpected(image.error().message);
  return Probe{shape[3], shape[2], (*image)->width(), (*image)->height(),
               std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()};
}

std::string probeLine(std::string_view name, const Probe& probe) {
  char line[160];
  // The name is copied because a string_view need not end in a null, which %s requires. A line too
  // long for the buffer is cut short, not written past its end.
  std::snprintf(line, sizeof line, "%-45s %4d×%-4d → %4d×%-4d %6lld ms", std::string(name).c_str(),
                probe.inputWidth, probe.inputHeight, probe.outputWidth, probe.outputHeight,
                probe.milliseconds);
  return line;
}

std::string probeJson(std::string_view name, const std::expected<Probe, std::string>& probe) {
  std::string json = "{\"name\": " + jsonString(name) + ", \"ok\": ";
  if (!probe) return json + "false, \"error\": " + jsonString(probe.error()) + "}";
  const auto size = [](int width, int height) {
    return "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) + "}";
  };
  return json + "true, \"input\": " + size(probe->inputWidth, probe->inputHeight) +
         ", \"output\": " + size(probe->outputWidth, probe->outputHeight) +
         ", \"milliseconds\": " + std::to_string(probe->milliseconds) + "}";
}

// Checks one model and prints its line, or its member of the "models" array after `separator`.
template <class Wrapper>
bool checkModel(const ml::BundleLocator& locator, bool json, const char* separator) {
  // probeModel already returns an expected, and withoutExceptions passes that through unnested, so
  // a reported error and a thrown one arrive here in the same form.
  const auto checked = withoutExceptions([&] { return probeModel<Wrapper>(locator); });
  if (!checked) reportError(std::string(Wrapper::name), checked.error());
  if (json) {
    // A failed model still gets its member, with "ok" false, so the array has one for each model
    // checked. The flush shows it as soon as that model is done.
    std::cout << separator << probeJson(Wrapper::name, checked) << std::flush;
  } else if (checked) {
    std::cout << probeLine(Wrapper::name, *checked) << '\n';
  }
  return checked.has_value();
}

}  // namespace

int checkModels(const ml::BundleLocator& locator, bool json) {
  if (json) std::cout << "{\"models\": [";
  // Every model is checked, in the look table's order, even after one fails.
  bool allGood = true;
  const char* separator = "\n  ";
  [&]<std::size_t... index>(std::index_sequence<index...>) {
    ((allGood = checkModel<StyleModel<index>>(locator, json, separator) && allGood,
      separator = ",\n  "),
     ...);
  }
  (std::make_index_sequence<kStyleModelNames.size()>{});
  allGood = checkModel<enhance>(locator, json, separator) && allGood;
  // The user's own looks: each one found was loaded and run once; the refused ones say why.
  const MineLooks mine = findMineLooks();
  reportRefusedLooks(mine);
  if (json) {
    std::cout << "\n], \"mine\": [";
    // A new array begins, so its first member must again come without a comma. Accepted and
    // refused looks share the array, and the separator carries over from one loop to the next.
    separator = "\n  ";
    for (const Look& look : mine.looks) {
      // findMineLooks sets `user` on each look it accepts, so it can be dereferenced here and in
      // the text branch.
      std::cout << separator << "{\"look\": " << jsonString(lookKey(look))
                << ", \"name\": " << jsonString(look.name) << ", \"ok\": true"
                << ", \"conventions\": " << jsonString(mineLookConventions(*look.user)) << "}";
      separator = ",\n  ";
    }
    for (const auto& refused : mine.refused) {
      std::cout << separator << "{\"file\": " << jsonString(refused.source.string())
                << ", \"ok\": false, \"error\": " << jsonString(refused.reason) << "}";
      separator = ",\n  ";
    }
    std::cout << "\n]}\n";
  } else {
    for (const Look& look : mine.looks) {
      std::cout << printableName(listedMineLook(look)) << ": "
                << mineLookConventions(*look.user) << '\n';
    }
  }
  // One refused look is enough for a failing status, even when the built-in models all pass; an
  // empty styles folder is not a failure.
  return allGood && mine.refused.empty() ? kSuccess : kUnusable;
}

}  // namespace drawlume::cli
