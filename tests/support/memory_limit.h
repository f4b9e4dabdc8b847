#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Opens a death test that uses renderUnderMemoryLimit: asks for children started afresh, and skips
// the test under the sanitizers, which reserve more address space up front than a limit would
// leave.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DRAWLUME_MEMORY_LIMIT_TEST() \
  GTEST_SKIP() << "the sanitizers reserve more address space than a limit would leave"
#else
#define DRAWLUME_MEMORY_LIMIT_TEST() GTEST_FLAG_SET(death_test_style, "threadsafe")
#endif

namespace drawlume::testing {

// Exit codes of renderUnderMemoryLimit.
inline constexpr int kRenderedUnderLimit = 10;      // the render gave a picture
inline constexpr int kRenderFailedUnderLimit = 11;  // the render reported that it failed
inline constexpr int kNoMemoryLimit = 12;           // the limit could not be set

// For the statement of a death test in the "threadsafe" style (a freshly started process): limits
// the process's address space to what it has mapped now plus `headroom` bytes, so that any larger
// allocation fails at once, runs `render` (which gives the reason it failed, none when it made a
// picture) and ends the process with the code saying which, the reason written to standard error
// for the death test to match. An exception escaping the render ends the process on SIGABRT, as
// it would end the program. OpenCV runs on the calling thread only, so that no worker thread
// starts under the limit.
[[noreturn]] void renderUnderMemoryLimit(std::size_t headroom,
                                         const std::function<std::optional<std::string>()>& render);

// What a render returning std::expected gives renderUnderMemoryLimit.
template <class Expected>
std::optional<std::string> failureOf(const Expected& result) {
  if (result) return std::nullopt;
  return result.error();
}

}  // namespace drawlume::testing
