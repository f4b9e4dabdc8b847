#include "cli/batch_output.h"

#include <iostream>

#include "cli/steps.h"

namespace drawlume::cli {

namespace {

// Back to the start of the line and clear it (a VT100 sequence every terminal understands).
constexpr const char* kClearLine = "\r\033[K";

}  // namespace

BatchOutput::~BatchOutput() { clearProgress(); }

void BatchOutput::clearProgress() {
  if (!shown_) return;
  std::cerr << kClearLine << std::flush;
  shown_ = false;
}

void BatchOutput::error(const std::filesystem::path& file, const std::string& reason) {
  const std::lock_guard lock(mutex_);
  clearProgress();
  std::cerr << errorLine(file, reason) << '\n';
}

void BatchOutput::summary(const std::string& line) {
  const std::lock_guard lock(mutex_);
  clearProgress();
  std::cout << line << std::endl;
}

void BatchOutput::progress(const std::string& line) {
  if (!progress_) return;
  const std::lock_guard lock(mutex_);
  std::cerr << kClearLine << line << std::flush;
  shown_ = true;
}

}  // namespace drawlume::cli
