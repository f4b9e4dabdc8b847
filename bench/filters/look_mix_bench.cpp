// Mixing a look with its photo on a 12-megapixel picture, what the editor does on every move of
// the strength slider (goal: at most 30 ms), and giving a look the photo's colours, done once per
// look while "Keep photo colours" is on:
//   bench_look_mix --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <memory>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include "bench/filters/fixture_photo_12mp.h"
#include "filters/filters_helper.h"
#include "filters/look_mix.h"

namespace drawlume {
namespace {

const ImagePtr& photo() { return bench::twelveMegapixelFixturePhoto(); }

// A black-and-white stand-in for a sketch look of the photo.
const ImagePtr& look() {
  static const ImagePtr image = FiltersHelper::applyNoir(*photo());
  return image;
}

void strength(benchmark::State& state) {
  const int percent = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto mixed = mixLookWithPhoto(*photo(), *look(), percent);
    benchmark::DoNotOptimize(mixed->get());
  }
}

void photoColours(benchmark::State& state) {
  for (auto _ : state) {
    auto coloured = keepPhotoColours(*photo(), *look());
    benchmark::DoNotOptimize(coloured->get());
  }
}

// A slider move with the photo's colours on: the coloured look is kept, only the mix is redone.
void strengthWithPhotoColours(benchmark::State& state) {
  ImagePtr coloured;
  (void)applyLookMix(photo(), look(), {50, true}, &coloured);
  for (auto _ : state) {
    auto mixed = applyLookMix(photo(), look(), {50, true}, &coloured);
    benchmark::DoNotOptimize(mixed->get());
  }
}

// Wall time, and the processor time of all threads together: on a machine others share, the
// second tells what the work itself costs (halve it for two free cores).
BENCHMARK(strength)
    ->Arg(50)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(photoColours)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(strengthWithPhotoColours)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace drawlume
