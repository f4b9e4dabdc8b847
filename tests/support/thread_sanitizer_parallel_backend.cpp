// OpenCV's parallel_for_ runs on TBB, whose synchronisation ThreadSanitizer cannot see: every
// hand-over between the calling thread and a worker would look like a data race. Builds with
// ThreadSanitizer link this file into every test program; it replaces that pool with plain threads,
// whose start and join ThreadSanitizer does see, so the races it reports in our kernels are real.
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <opencv2/core/parallel/parallel_backend.hpp>

namespace {

thread_local int workerIndex = 0;

class ThreadPerCallBackend final : public cv::parallel::ParallelForAPI {
 public:
  void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override {
    std::atomic<int> next = 0;
    const auto work = [&](int index) {
      workerIndex = index;
      for (int task = next++; task < tasks; task = next++) body(task, task + 1, data);
    };
    std::vector<std::jthread> workers;
    for (int index = 1; index < std::min(threads_, tasks); ++index) workers.emplace_back(work, index);
    work(0);
  }
  int getThreadNum() const override { return workerIndex; }
  int getNumThreads() const override { return threads_; }
  int setNumThreads(int threads) override {
    const int previous = threads_;
    threads_ = std::max(threads, 1);
    return previous;
  }
  const char* getName() const override { return "threads (ThreadSanitizer)"; }

 private:
  // At least two, so that kernels really run side by side even on a one-core machine.
  int threads_ = static_cast<int>(std::max(2U, std::thread::hardware_concurrency()));
};

// The backend is never destroyed: Qt's pool threads, which may have used it, end without a join the
// sanitizer sees, so freeing it at exit would look like a race with them.
[[maybe_unused]] const bool installed = [] {
  static const auto* const immortal =
      new std::shared_ptr<ThreadPerCallBackend>(std::make_shared<ThreadPerCallBackend>());
  cv::parallel::setParallelForBackend(*immortal, false);
  return true;
}();

}  // namespace
