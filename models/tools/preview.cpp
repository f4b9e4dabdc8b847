// Renders every model over photos the way the app does (512 × 512 style pass, reduction to
// 256 × 256, enhancement, redraw at the photo's aspect) and writes one PNG per model and photo
// plus a labelled contact sheet per photo. Sketch-tab styles that the app finishes in monochrome
// get a second, monochrome picture.
//
// usage: drawlume-model-preview [--only=<name>,<name>...] [--sheets-only] <model folder>
//                               <output folder> <photo>...
//   --only         renders just the named models
//   --sheets-only  writes only the contact sheets, as JPEG (for the documentation)
#include <cstdio>
#include <filesystem>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include <opencv2/dnn.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "models/designs/registry.h"

namespace {

namespace fs = std::filesystem;
using drawlume::models::Design;
using drawlume::models::DesignKind;

constexpr int kCell = 256;
constexpr int kLabel = 22;

// Sketch-tab styles that the editor passes through its monochrome finish.
bool getsMonochromeFinish(std::string_view name) {
  return name == "Color_Sketch_Lady_Face_Shade" || name == "Cat_Gradient_Style_Sketch" ||
         name == "Sketch_Curl_Animal_Hair" || name == "horse_single_small_design_curls" ||
         name == "ColorFul_Rounded_Art";
}

cv::Mat run(cv::dnn::Net& net, const cv::Mat& bgr, int side, const std::string& input) {
  cv::Mat resized;
  cv::resize(bgr, resized, {side, side}, 0, 0, cv::INTER_AREA);
  net.setInput(cv::dnn::blobFromImage(resized, 1.0, {}, {}, /*swapRB=*/true), input);
  const cv::Mat out = net.forward();
  std::vector<cv::Mat> planes;
  for (int c = 2; c >= 0; --c) {
    planes.emplace_back(out.size[2], out.size[3], CV_32F,
                        const_cast<float*>(out.ptr<float>(0, c)));
  }
  cv::Mat merged, bytes;
  cv::merge(planes, merged);
  merged.convertTo(bytes, CV_8UC3);
  return bytes;
}

// A high-contrast grey rendering similar to the editor's monochrome finish.
cv::Mat monochrome(const cv::Mat& bgr) {
  cv::Mat gray, out;
  cv::cvtColor(bgr, gray, cv::COLOR_BGR2GRAY);
  gray.convertTo(gray, CV_8U, 1.35, -0.175 * 255);
  cv::cvtColor(gray, out, cv::COLOR_GRAY2BGR);
  return out;
}

// Places `picture`, scaled to the cell width, in cell `index` of a sheet whose rows are
// `rowHeight` pixels tall below their labels.
void labelled(cv::Mat& sheet, const cv::Mat& picture, int index, int columns, int rowHeight,
              const std::string& label) {
  const int x = (index % columns) * kCell, y = (index / columns) * (rowHeight + kLabel);
  cv::Mat cell;
  const double scale = static_cast<double>(kCell) / std::max(picture.cols, picture.rows);
  cv::resize(picture, cell, {}, scale, scale, cv::INTER_AREA);
  cell.copyTo(sheet(cv::Rect(x, y + kLabel, cell.cols, cell.rows)));
  cv::putText(sheet, label.substr(0, 40), {x + 3, y + 16}, cv::FONT_HERSHEY_PLAIN, 0.95,
              {255, 255, 255}, 1, cv::LINE_AA);
}

}  // namespace

int main(int argc, char** argv) {
  std::set<std::string, std::less<>> only;
  bool sheetsOnly = false;
  int next = 1;
  for (; next < argc && std::string_view(argv[next]).starts_with("--"); ++next) {
    const std::string_view option(argv[next]);
    if (option.starts_with("--only=")) {
      for (auto name : std::views::split(option.substr(7), ',')) {
        only.emplace(std::string_view(name.begin(), name.end()));
      }
    } else if (option == "--sheets-only") {
      sheetsOnly = true;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[next]);
      return 2;
    }
  }
  if (argc - next < 3) {
    std::fprintf(stderr,
                 "usage: %s [--only=<name>,...] [--sheets-only] <model folder> <output folder> "
                 "<photo>...\n",
                 argv[0]);
    return 2;
  }
  const fs::path models = argv[next], out = argv[next + 1];
  const int firstPhoto = next + 2;
  fs::create_directories(out);
  const auto designs = drawlume::models::allDesigns();
  auto enhancer = cv::dnn::readNetFromONNX((models / "enhance.mlmodelc" / "model.onnx").string());
  for (int p = firstPhoto; p < argc; ++p) {
    const cv::Mat photo = cv::imread(argv[p], cv::IMREAD_COLOR);
    if (photo.empty()) {
      std::fprintf(stderr, "cannot read %s\n", argv[p]);
      return 1;
    }
    const std::string stem = fs::path(argv[p]).stem().string();
    const cv::Size shown(photo.cols >= photo.rows ? 768 : 768 * photo.cols / photo.rows,
                         photo.cols >= photo.rows ? 768 * photo.rows / photo.cols : 768);
    constexpr int kColumns = 6;
    const int count = static_cast<int>(designs.size()) + 5;
    const int rowHeight = kCell * shown.height / std::max(shown.width, shown.height);
    cv::Mat sheet(((count + kColumns - 1) / kColumns) * (rowHeight + kLabel), kColumns * kCell,
                  CV_8UC3, cv::Scalar(40, 40, 40));
    int index = 0;
    cv::Mat original;
    cv::resize(photo, original, shown, 0, 0, cv::INTER_AREA);
    labelled(sheet, original, index++, kColumns, rowHeight, "photo");
    for (const Design& design : designs) {
      const std::string name(design.name);
      if (design.kind != DesignKind::Style) continue;
      if (!only.empty() && !only.contains(name)) continue;
      auto net = cv::dnn::readNetFromONNX((models / (name + ".mlmodelc") / "model.onnx").string());
      const cv::Mat styled = run(net, photo, 512, "image");
      const cv::Mat enhanced = run(enhancer, styled, 256, "input");
      cv::Mat final;
      cv::resize(enhanced, final, shown, 0, 0, cv::INTER_AREA);
      if (!sheetsOnly) cv::imwrite((out / (stem + "-" + name + ".png")).string(), final);
      labelled(sheet, final, index++, kColumns, rowHeight, name);
      if (getsMonochromeFinish(name)) {
        const cv::Mat mono = monochrome(final);
        if (!sheetsOnly) cv::imwrite((out / (stem + "-" + name + "-mono.png")).string(), mono);
        labelled(sheet, mono, index++, kColumns, rowHeight, name + " mono");
      }
    }
    if (sheetsOnly) {
      cv::imwrite((out / (stem + ".jpg")).string(), sheet, {cv::IMWRITE_JPEG_QUALITY, 82});
    } else if (only.empty()) {
      cv::imwrite((out / (stem + "-sheet.png")).string(), sheet);
    }
  }
  return 0;
}
