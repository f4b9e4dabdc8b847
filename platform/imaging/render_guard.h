#pragma once

#include <exception>
#include <expected>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <opencv2/core.hpp>

namespace drawlume {

// What a render reports when memory runs out.
inline constexpr std::string_view kNotEnoughMemory = "not enough memory";

// Runs `render`, which returns std::expected<T, std::string>, and turns an exception thrown inside
// it into that error: running out of memory (std::bad_alloc, or OpenCV's failed allocation) reads
// kNotEnoughMemory, any other OpenCV error gives its message. Image work allocates whole pictures
// at a time, so on a large photo running out of memory is a failed render, not a failed program.
// Every render of the effects, the filters and the engine runs inside one, so no exception leaves
// them.
template <class Render>
std::invoke_result_t<Render&> guardRender(Render&& render) {
  try {
    return render();
  } catch (const std::bad_alloc&) {
    return std::unexpected(std::string(kNotEnoughMemory));
  } catch (const cv::Exception& error) {
    if (error.code == cv::Error::StsNoMem) return std::unexpected(std::string(kNotEnoughMemory));
    return std::unexpected("image processing failed: " + error.err);
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

// The same, every reason led by what was being made: "filter CISepiaTone: not enough memory".
template <class Render>
std::invoke_result_t<Render&> guardRender(std::string_view what, Render&& render) {
  std::invoke_result_t<Render&> result = guardRender(std::forward<Render>(render));
  if (!result) return std::unexpected(std::string(what) + ": " + result.error());
  return result;
}

}  // namespace drawlume
