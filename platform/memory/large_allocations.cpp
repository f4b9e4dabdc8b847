#include "platform/memory/large_allocations.h"

#include <sys/mman.h>

#include <cstddef>

#include <opencv2/core.hpp>

namespace drawlume {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this, the ordinary allocator is faster than a mapping of its own.
constexpr std::size_t kLargeFrom = std::size_t{4} << 20;

// Its address marks blocks that are mappings of their own; it is never read or written.
char mappedTag;

std::size_t mappedSize(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// OpenCV's standard matrix allocator, except that large blocks are mappings of their own, rounded
// to whole huge pages and advised to use them.
class HugePageAllocator final : public cv::MatAllocator {
 public:
  cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, std::size_t* step,
                         cv::AccessFlag, cv::UMatUsageFlags) const override {
    std::size_t total = CV_ELEM_SIZE(type);
    for (int i = dims - 1; i >= 0; --i) {
      if (step != nullptr) {
        if (data0 != nullptr && step[i] != cv::Mat::AUTO_STEP) {
          total = step[i];
        } else {
          step[i] = total;
        }
      }
      total *= static_cast<std::size_t>(sizes[i]);
    }
    auto* data = static_cast<uchar*>(data0);
    bool mapped = false;
    if (data == nullptr && total >= kLargeFrom) {
      void* block = mmap(nullptr, mappedSize(total), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (block != MAP_FAILED) {
        madvise(block, mappedSize(total), MADV_HUGEPAGE);
        data = static_cast<uchar*>(block);
        mapped = true;
      }
    }
    if (data == nullptr) data = static_cast<uchar*>(cv::fastMalloc(total));
    auto* u = new cv::UMatData(this);
    u->data = u->origdata = data;
    u->size = total;
    if (data0 != nullptr) u->flags |= cv::UMatData::USER_ALLOCATED;
    if (mapped) u->userdata = &mappedTag;
    return u;
  }

  bool allocate(cv::UMatData* u, cv::AccessFlag, cv::UMatUsageFlags) const override {
    return u != nullptr;
  }

  void deallocate(cv::UMatData* u) const override {
    if (u == nullptr) return;
    if (!(u->flags & cv::UMatData::USER_ALLOCATED)) {
      if (u->userdata == &mappedTag) {
        munmap(u->origdata, mappedSize(u->size));
      } else {
        cv::fastFree(u->origdata);
      }
    }
    delete u;
  }

};

}  // namespace

void backLargePicturesWithHugePages() {
  // Lives for the whole process: matrices may be freed by it until the very end.
  static const HugePageAllocator allocator;
  cv::Mat::setDefaultAllocator(const_cast<HugePageAllocator*>(&allocator));
}

}  // namespace drawlume
