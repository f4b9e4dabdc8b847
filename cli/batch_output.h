#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace drawlume::cli {

// What a batch writes while its jobs run, one whole line at a time from any thread: error lines
// and summaries, and a progress line on stderr that each new one replaces (only when `progress`
// is set: stderr is a terminal and --quiet was not given).
class BatchOutput {
 public:
  explicit BatchOutput(bool progress) : progress_(progress) {}
  ~BatchOutput();
  BatchOutput(const BatchOutput&) = delete;
  BatchOutput& operator=(const BatchOutput&) = delete;

  void error(const std::filesystem::path& file, const std::string& reason);
  void summary(const std::string& line);
  void progress(const std::string& line);

 private:
  void clearProgress();

  std::mutex mutex_;
  const bool progress_;
  bool shown_ = false;
};

}  // namespace drawlume::cli
