// The engine's hot paths on a 12-megapixel photo, with the real model bundles of the build.

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/common/phone_photo.h"
#include "engine/buffer_conversions.h"
#include "engine/stylization_runner.h"
#include "filters/filters_helper.h"

namespace drawlume {
namespace {

// A decoded 4032 × 3024 photo, or one `enlarged` times as long each way (2: 48 megapixels).
ImagePtr photo(int enlarged = 1) {
  auto pixels = bench::phonePhotoPixels();
  if (enlarged > 1) cv::resize(pixels, pixels, {}, enlarged, enlarged, cv::INTER_LINEAR);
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

// Starts a fresh peak: free memory that earlier benchmarks left in the heap goes back to the
// system, then the kernel sets the high-water mark to the current resident size.
void resetPeakMemory() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// One timed iteration of `look` on a freshly decoded photo, made and freed outside the timing;
// how far the resident size rose above the photo's while the look ran, in megabytes.
template <class Look>
double timedLookAbovePhoto(benchmark::State& state, Look look, int enlarged = 1) {
  state.PauseTiming();
  ImagePtr image = photo(enlarged);
  resetPeakMemory();
  const double baseline = statusMegabytes("VmRSS");
  state.ResumeTiming();
  benchmark::DoNotOptimize(look(*image));
  state.PauseTiming();
  const double above = statusMegabytes("VmHWM") - baseline;
  image.reset();
  state.ResumeTiming();
  return above;
}

void MakePixelBufferFrom12MegapixelsTo512(benchmark::State& state) {
  const ImagePtr image = photo();
  for (auto _ : state) {
    auto buffer = makePixelBuffer(*image, 512, 512, PixelFormat::ARGB32, ColorSpace::DeviceRGB,
                                  BitmapLayout::NoneSkipFirst);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(MakePixelBufferFrom12MegapixelsTo512)->Unit(benchmark::kMillisecond);

// One tap on a sketch look: the working copy, both models, the full-size redraw and the
// monochrome finish where the look has it.
ImagePtr sketchLook(const Image& image, SketchStyle style) {
  const ImagePtr working = redrawImage(image, {512, 512}, image.scale());
  ImagePtr result;
  applySketchStyle(*working, style, [&result](ImagePtr done) { result = std::move(done); },
                   image.size().width, image.size().height);
  return needsMonochromeFinish(style) ? FiltersHelper::applyNoir(*result) : result;
}

// Time of a look once the program is running: the first tap on a new photo also pays for page
// faults on fresh memory, later taps reuse what the allocator kept.
void WholeSketchLookOn12MegapixelPhoto(benchmark::State& state) {
  const auto style = static_cast<SketchStyle>(state.range(0));
  const ImagePtr image = photo();
  for (auto _ : state) benchmark::DoNotOptimize(sketchLook(*image, style));
}
BENCHMARK(WholeSketchLookOn12MegapixelPhoto)
    ->Arg(static_cast<int>(SketchStyle::Sketch_2))
    ->Arg(static_cast<int>(SketchStyle::ColorFul_Rounded_Art))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The first tap on a new photo, cold memory included; its counter is how far the resident size
// rose above what it was with the decoded photo in memory.
void FirstSketchLookOn12MegapixelPhoto(benchmark::State& state) {
  const auto style = static_cast<SketchStyle>(state.range(0));
  for (auto _ : state) {
    state.counters["peak_MB_above_photo"] = timedLookAbovePhoto(
        state, [style](const Image& image) { return sketchLook(image, style); });
  }
}
BENCHMARK(FirstSketchLookOn12MegapixelPhoto)
    ->Arg(static_cast<int>(SketchStyle::Sketch_2))
    ->Arg(static_cast<int>(SketchStyle::ColorFul_Rounded_Art))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// A sketch look drawn at a detail level from the decoded photo, monochrome finish included.
ImagePtr sketchLookAt(const Image& image, SketchStyle style, DetailLevel detail) {
  ImagePtr result = renderSketchStyle(image, style, detail).value_or(nullptr);
  return result && needsMonochromeFinish(style) ? FiltersHelper::applyNoir(*result) : result;
}

// The whole look at High or Full detail (arguments: sketch style, detail level), decoded photo to
// final picture on a photo `enlarged` times the 12-megapixel one each way; its counter is how far
// the resident size rose above the decoded photo's.
void sketchLookAtDetail(benchmark::State& state, int enlarged) {
  const auto style = static_cast<SketchStyle>(state.range(0));
  const auto detail = static_cast<DetailLevel>(state.range(1));
  double peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, timedLookAbovePhoto(
                              state,
                              [style, detail](const Image& image) {
                                return sketchLookAt(image, style, detail);
                              },
                              enlarged));
  }
  state.counters["peak_MB_above_photo"] = peak;
}

void SketchLookAtDetailOn12MegapixelPhoto(benchmark::State& state) {
  sketchLookAtDetail(state, 1);
}
void SketchLookAtDetailOn48MegapixelPhoto(benchmark::State& state) {
  sketchLookAtDetail(state, 2);
}

const std::vector<std::vector<std::int64_t>> kDetailCases{
    {static_cast<int>(SketchStyle::Sketch_2), static_cast<int>(SketchStyle::ColorFul_Rounded_Art),
     static_cast<int>(SketchStyle::Sketch_Curl_Animal_Hair)},
    {static_cast<int>(DetailLevel::High), static_cast<int>(DetailLevel::Full)}};

BENCHMARK(SketchLookAtDetailOn12MegapixelPhoto)
    ->ArgsProduct(kDetailCases)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(SketchLookAtDetailOn48MegapixelPhoto)
    ->ArgsProduct(kDetailCases)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace drawlume
