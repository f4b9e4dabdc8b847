// Writes side-by-side crops of looks at every detail level, for judging them at 100 % zoom and for
// the pictures in docs/looks/. Each photo is first enlarged so that its long side has `--side`
// pixels (a phone photo's), then every look is drawn at Standard, High and Full, and the same
// region of each result is cropped unscaled and laid out left to right, Standard first.
//
//   drawlume-detail-comparison OUT_FOLDER EXT SIDE CROP PHOTO:LOOK:X:Y...
//
// EXT is the files' format (jpg, png); LOOK is sketch/N or color/N; X and Y place the crop's
// centre as fractions of the picture.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "engine/buffer_conversions.h"
#include "engine/stylization_runner.h"
#include "filters/filters_helper.h"
#include "platform/imaging/codec.h"
#include "platform/memory/large_allocations.h"

namespace drawlume {
namespace {

struct Request {
  std::filesystem::path photo;
  std::string look;
  double x = 0.5;
  double y = 0.5;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The look named "sketch/N" or "color/N" at `detail`, monochrome finish included.
ImagePtr drawLook(const std::string& look, const Image& photo, DetailLevel detail) {
  const auto parts = split(look, '/');
  const int index = std::stoi(parts.at(1));
  if (parts.at(0) == "color") {
    return renderColorStyle(*fromRawValue<NewColorStyle>(index), photo, detail).value_or(nullptr);
  }
  const SketchStyle style = *fromRawValue<SketchStyle>(index);
  ImagePtr result = renderSketchStyle(photo, style, detail).value_or(nullptr);
  return result && needsMonochromeFinish(style) ? FiltersHelper::applyNoir(*result) : result;
}

cv::Mat cropOf(const Image& image, double fx, double fy, int crop) {
  const cv::Mat pixels = image.storedPixels();
  const int x = std::clamp(static_cast<int>(fx * pixels.cols) - crop / 2, 0, pixels.cols - crop);
  const int y = std::clamp(static_cast<int>(fy * pixels.rows) - crop / 2, 0, pixels.rows - crop);
  return pixels(cv::Rect(x, y, crop, crop)).clone();
}

int run(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s OUT_FOLDER EXT SIDE CROP PHOTO:LOOK:X:Y...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string extension = argv[2];
  const int side = std::stoi(argv[3]);
  const int crop = std::stoi(argv[4]);
  std::filesystem::create_directories(folder);
  for (int i = 5; i < argc; ++i) {
    const auto fields = split(argv[i], ':');
    const Request request{fields.at(0), fields.at(1), std::stod(fields.at(2)),
                          std::stod(fields.at(3))};
    const auto decoded = decodeImageFile(request.photo);
    if (!decoded) {
      std::fprintf(stderr, "%s: %s\n", request.photo.c_str(), decoded.error().c_str());
      return 1;
    }
    const Size size = (*decoded)->size();
    const double factor = side / std::max(size.width, size.height);
    const ImagePtr photo =
        redrawImage(**decoded, {std::round(size.width * factor), std::round(size.height * factor)},
                    1.0);
    std::vector<cv::Mat> crops;
    for (const DetailLevel detail : kDetailLevels) {
      const ImagePtr drawn = drawLook(request.look, *photo, detail);
      if (!drawn) {
        std::fprintf(stderr, "%s: %s failed\n", request.photo.c_str(), request.look.c_str());
        return 1;
      }
      crops.push_back(cropOf(*drawn, request.x, request.y, crop));
      crops.push_back(cv::Mat(crop, 4, CV_8UC4, cv::Scalar(255, 255, 255, 255)));
    }
    crops.pop_back();
    cv::Mat row;
    cv::hconcat(crops, row);
    const std::string name = request.photo.stem().string() + "-" + split(request.look, '/')[0] +
                             "-" + split(request.look, '/')[1] + "." + extension;
    const Image out(std::make_shared<const Bitmap>(row, true));
    if (auto written = encodeImageFile(out, folder / name, 88); !written) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), written.error().c_str());
      return 1;
    }
    std::printf("%s\n", (folder / name).c_str());
  }
  return 0;
}

}  // namespace
}  // namespace drawlume

int main(int argc, char** argv) {
  drawlume::backLargePicturesWithHugePages();
  return drawlume::run(argc, argv);
}
