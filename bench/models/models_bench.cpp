// Prediction time of every bundled model through OpenCV DNN on the CPU with the default backend:
// style models at 512 × 512, the enhancement model at 256 × 256. Each network is loaded and run
// once before timing, so only the forward pass is measured.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include "models/designs/registry.h"

namespace {

using drawlume::models::Design;

// A photo-like input: smooth colour gradients, a few shapes with hard edges, some noise.
cv::Mat syntheticPhoto(int side) {
  cv::Mat image(side, side, CV_8UC3);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      image.at<cv::Vec3b>(y, x) = {static_cast<uchar>(x * 255 / side),
                                   static_cast<uchar>(y * 255 / side),
                                   static_cast<uchar>((x + y) * 127 / side)};
    }
  }
  cv::circle(image, {side / 2, side / 2}, side / 4, {30, 60, 200}, cv::FILLED, cv::LINE_AA);
  cv::rectangle(image, {side / 8, side / 8}, {side / 3, side / 2}, {240, 240, 230}, cv::FILLED);
  cv::Mat noise(image.size(), CV_8UC3);
  cv::randn(noise, 0, 6);
  return image + noise;
}

void predict(benchmark::State& state, const Design& design) {
  const auto in = drawlume::models::inputFeature(design.kind);
  const auto file = std::filesystem::path(DRAWLUME_MODEL_DIR) /
                    (std::string(design.name) + ".mlmodelc") / "model.onnx";
  auto net = cv::dnn::readNetFromONNX(file.string());
  const cv::Mat blob = cv::dnn::blobFromImage(syntheticPhoto(static_cast<int>(in.shape[3])), 1.0,
                                              {}, {}, /*swapRB=*/true, false, CV_32F);
  net.setInput(blob, in.name);
  net.forward();
  for (auto _ : state) {
    net.setInput(blob, in.name);
    benchmark::DoNotOptimize(net.forward());
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const auto& design : drawlume::models::allDesigns()) {
    benchmark::RegisterBenchmark(std::string(design.name).c_str(), predict, design)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
