#include "cli/failures.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string_view>

#include <opencv2/core.hpp>

namespace drawlume::cli {

namespace {

constexpr std::string_view kOutOfMemory = "out of memory";

// OpenCV reports a failed allocation in a worker thread as a general error whose text carries the
// worker's exception, so the text is what tells.
bool mentionsMemory(std::string_view text) {
  return text.find("bad_alloc") != std::string_view::npos ||
         text.find("Failed to allocate") != std::string_view::npos ||
         text.find("Insufficient memory") != std::string_view::npos;
}

std::string oneLine(std::string text) {
  std::ranges::replace(text, '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string describeCurrentException() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return std::string(kOutOfMemory);
  } catch (const cv::Exception& error) {
    if (error.code == cv::Error::StsNoMem || mentionsMemory(error.what())) {
      return std::string(kOutOfMemory);
    }
    return "image processing failed: " + oneLine(error.err);
  } catch (const std::exception& error) {
    return oneLine(error.what());
  } catch (...) {
    return "unexpected failure";
  }
}

}  // namespace drawlume::cli
