// Every filter, the monochrome finish and a version on a 12-megapixel photo, each beside a plain
// pass that reads every pixel and writes it to a new buffer. The goal is at most three times that
// pass for every effect:
//   bench_filters --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// On a machine shared with other work add --benchmark_enable_random_interleaving=true, so the
// plain pass and the effects are sampled under the same load. The effects render on two or more
// threads, the plain pass on one; the fresh 48 MB each allocates (on huge pages, as in the
// programs) is part of both.

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include "bench/filters/fixture_photo_12mp.h"
#include "engine/catalogue.h"
#include "filters/filters_helper.h"
#include "filters/version_filter.h"
#include "platform/memory/large_allocations.h"

namespace drawlume {
namespace {

const ImagePtr& photo() { return bench::twelveMegapixelFixturePhoto(); }

void plainPass(benchmark::State& state) {
  const cv::Mat& source = photo()->bitmap()->pixels();
  for (auto _ : state) {
    cv::Mat copy(source.rows, source.cols, CV_8UC4);
    for (int y = 0; y < source.rows; ++y) {
      const auto* in = source.ptr<std::uint32_t>(y);
      auto* out = copy.ptr<std::uint32_t>(y);
      for (int x = 0; x < source.cols; ++x) out[x] = in[x];
    }
    benchmark::DoNotOptimize(copy.data);
    benchmark::ClobberMemory();
  }
}

void filter(benchmark::State& state, FilterTypes type) {
  for (auto _ : state) {
    ImagePtr result = FiltersHelper::applyFilter(type, photo());
    benchmark::DoNotOptimize(result.get());
  }
}

void noir(benchmark::State& state) {
  for (auto _ : state) {
    ImagePtr result = FiltersHelper::applyNoir(*photo());
    benchmark::DoNotOptimize(result.get());
  }
}

void version(benchmark::State& state) {
  for (auto _ : state) {
    ImagePtr result = applyVersionFilter(3, *photo());
    benchmark::DoNotOptimize(result.get());
  }
}

void registerAll() {
  const auto add = [](const std::string& name, auto function) {
    benchmark::RegisterBenchmark(name.c_str(), function)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  add("PlainReadWritePass", plainPass);
  for (const FilterTypes type : allCases<FilterTypes>()) {
    if (type == FilterTypes::None) continue;
    add("applyFilter/" + std::string(caseName(type)),
        [type](benchmark::State& state) { filter(state, type); });
  }
  add("applyNoir", noir);
  add("applyVersionFilter/3", version);
}

}  // namespace
}  // namespace drawlume

int main(int argc, char** argv) {
  // As in the programs that show filters.
  drawlume::backLargePicturesWithHugePages();
  benchmark::Initialize(&argc, argv);
  drawlume::registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
