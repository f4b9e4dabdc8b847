// The main of benchmarks of whole pictures: the programs that draw looks tune the allocator at
// start-up, so the measured code runs as it does there.
#include <benchmark/benchmark.h>

#include "platform/memory/large_allocations.h"

int main(int argc, char** argv) {
  drawlume::backLargePicturesWithHugePages();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
