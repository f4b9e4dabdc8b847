// A look of the user's own, measured and shown by example.
//
//   drawlume-own-look-probe example FOLDER
//       writes the worked example of docs/own-looks.md into FOLDER: Negative.onnx, a network in
//       the most common convention (1×3×224×224 floats 0 … 255 RGB, input1 → output1) that
//       inverts colours, made with the model kit.
//   drawlume-own-look-probe measure [RUNS]
//       on a 4032 × 3024 photo at Standard detail, RUNS times (5 by default) in this process:
//       first use of that look (its thumbnail made from the sample portrait and cached, then the
//       look drawn) and second use (the thumbnail read from the cache, the look drawn), and a
//       shipped look (sketch/0) beside them; medians in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/phone_photo.h"
#include "engine/stylization_runner.h"
#include "engine/user_look.h"
#include "engine/user_look_store.h"
#include "filters/user_look_render.h"
#include "filters/user_look_thumbnail.h"
#include "platform/imaging/codec.h"
#include "tests/engine/user_look_fixtures.h"
#include "tests/support/temporary_folder.h"

namespace drawlume {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<bool()>& work) {
  const auto start = Clock::now();
  if (!work()) {
    std::fprintf(stderr, "drawlume-own-look-probe: a step failed\n");
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

int example(const std::filesystem::path& folder) {
  const auto file = testing::writeUserNetwork(folder, "Negative", testing::UserNetwork::ZooStyle);
  std::printf("%s\n", file.string().c_str());
  return 0;
}

int measure(int runs) {
  const testing::TemporaryFolder folder;
  const auto look =
      describeUserLook(testing::writeUserNetwork(folder / "styles", "Negative",
                                                 testing::UserNetwork::ZooStyle));
  const auto sample = decodeImageFile(DRAWLUME_SAMPLE_PORTRAIT);
  if (!look || !sample) return 1;
  const auto photo = std::make_shared<const Image>(
      std::make_shared<const Bitmap>(bench::phonePhotoPixels(), true));
  const auto locator = ml::BundleLocator::standard();
  std::vector<double> first;
  std::vector<double> second;
  std::vector<double> shipped;
  for (int run = 0; run < runs; ++run) {
    const auto cache = folder / ("cache-" + std::to_string(run));
    const auto use = [&] {
      return userLookThumbnail(*look, *sample, userLookThumbnailFile(*look, cache), locator) &&
             renderUserLook(*look, photo, DetailLevel::Standard, locator);
    };
    first.push_back(millisecondsOf(use));
    second.push_back(millisecondsOf(use));
    shipped.push_back(millisecondsOf([&] {
      return renderSketchStyle(*photo, SketchStyle::Sketch_2, DetailLevel::Standard, locator)
          .has_value();
    }));
  }
  std::printf("first use (thumbnail made, look drawn)     %7.0f ms\n", median(first));
  std::printf("second use (thumbnail cached, look drawn)  %7.0f ms\n", median(second));
  std::printf("shipped look sketch/0, for comparison      %7.0f ms\n", median(shipped));
  return 0;
}

}  // namespace
}  // namespace drawlume

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "example") return drawlume::example(arguments[1]);
  if (!arguments.empty() && arguments[0] == "measure" && arguments.size() <= 2) {
    return drawlume::measure(arguments.size() == 2 ? std::max(1, std::atoi(arguments[1].c_str())) : 5);
  }
  std::fprintf(stderr, "usage: drawlume-own-look-probe example FOLDER | measure [RUNS]\n");
  return 2;
}
