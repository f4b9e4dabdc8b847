#pragma once

#include <atomic>
#include <memory>

#include "platform/imaging/image.h"

namespace drawlume {

// One image reference that the main thread publishes whole and background jobs read whole: a
// reader sees the old picture (or none) or the complete new one. Copies share the slot, so a job
// can keep it after the screen that made it has gone.
using ImageSlot = std::shared_ptr<std::atomic<ImagePtr>>;

inline ImageSlot makeImageSlot() { return std::make_shared<std::atomic<ImagePtr>>(); }

}  // namespace drawlume
