#include "tests/support/memory_limit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <opencv2/core/utility.hpp>

#include "tests/support/temporary_folder.h"

namespace drawlume::testing {

namespace {

// Bytes of address space the process has mapped: the first field of /proc/self/statm, in pages.
std::size_t mappedBytes() {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

void renderUnderMemoryLimit(std::size_t headroom,
                            const std::function<std::optional<std::string>()>& render) {
  cv::setNumThreads(1);
  const std::size_t mapped = mappedBytes();
  const rlimit limit{mapped + headroom, mapped + headroom};
  if (mapped == 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
    removeLiveTemporaryFolders();
    std::_Exit(kNoMemoryLimit);
  }
  const std::optional<std::string> failure = render();
  // The process ends without unwinding, so the test's folders are removed here.
  removeLiveTemporaryFolders();
  if (!failure) std::_Exit(kRenderedUnderLimit);
  std::fprintf(stderr, "%s\n", failure->c_str());
  std::fflush(stderr);
  std::_Exit(kRenderFailedUnderLimit);
}

}  // namespace drawlume::testing
