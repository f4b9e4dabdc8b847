#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "platform/imaging/image.h"

namespace drawlume {

// One image reference that the main thread publishes whole and background jobs read whole: a
// reader sees the old picture (or none) or the complete new one. A plain mutex rather than
// std::atomic<std::shared_ptr>: libstdc++ 12 releases that one's internal lock with relaxed order
// after a load, so a later store races with the load's read by the language's rules.
class LockedImage {
 public:
  ImagePtr load() const {
    const std::lock_guard lock(mutex_);
    return image_;
  }

  // The previous picture is released after the lock, so a reader never waits for a free.
  void store(ImagePtr image) {
    const std::lock_guard lock(mutex_);
    std::swap(image_, image);
  }

 private:
  mutable std::mutex mutex_;
  ImagePtr image_;
};

// Copies share the slot, so a job can keep it after the screen that made it has gone.
using ImageSlot = std::shared_ptr<LockedImage>;

inline ImageSlot makeImageSlot() { return std::make_shared<LockedImage>(); }

}  // namespace drawlume
