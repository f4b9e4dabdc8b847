// The engine's hot paths on a 12-megapixel photo, with the real model bundles of the build.

#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "engine/buffer_conversions.h"
#include "engine/stylization_runner.h"
#include "filters/filters_helper.h"

namespace drawlume {
namespace {

// A decoded 4032 × 3024 photo: smooth colour ramps with some noise, like a phone photo.
ImagePtr photo() {
  cv::Mat pixels(3024, 4032, CV_8UC4);
  cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(40));
  for (int y = 0; y < pixels.rows; ++y) {
    auto* row = pixels.ptr<cv::Vec4b>(y);
    for (int x = 0; x < pixels.cols; ++x) {
      row[x] += cv::Vec4b(static_cast<uchar>(x / 20), static_cast<uchar>(y / 16),
                          static_cast<uchar>((x + y) / 40), 255);
    }
  }
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(pixels), true));
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double statusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  }
  return 0;
}

// Starts a fresh peak: the kernel sets the high-water mark back to the current resident size.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void MakePixelBufferFrom12MegapixelsTo512(benchmark::State& state) {
  const ImagePtr image = photo();
  for (auto _ : state) {
    auto buffer = makePixelBuffer(*image, 512, 512, PixelFormat::ARGB32, ColorSpace::DeviceRGB,
                                  BitmapLayout::NoneSkipFirst);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(MakePixelBufferFrom12MegapixelsTo512)->Unit(benchmark::kMillisecond);

// What a tap on a sketch look costs: the working copy, both models, the full-size redraw and the
// monochrome finish where the look has it. The peak memory counter is how far the resident size
// rose above what it was with the decoded photo in memory, over all runs.
void WholeSketchLookOn12MegapixelPhoto(benchmark::State& state) {
  const auto style = static_cast<SketchStyle>(state.range(0));
  const ImagePtr image = photo();
  const double baseline = statusMegabytes("VmRSS");
  resetPeakMemory();
  for (auto _ : state) {
    const ImagePtr working = redrawImage(*image, {512, 512}, image->scale());
    ImagePtr result;
    applySketchStyle(*working, style, [&result](ImagePtr done) { result = std::move(done); },
                     image->size().width, image->size().height);
    if (needsMonochromeFinish(style)) result = FiltersHelper::applyNoir(*result);
    benchmark::DoNotOptimize(result);
  }
  state.counters["peak_MB_above_photo"] = statusMegabytes("VmHWM") - baseline;
}
BENCHMARK(WholeSketchLookOn12MegapixelPhoto)
    ->Arg(static_cast<int>(SketchStyle::Sketch_2))
    ->Arg(static_cast<int>(SketchStyle::ColorFul_Rounded_Art))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace drawlume

BENCHMARK_MAIN();
