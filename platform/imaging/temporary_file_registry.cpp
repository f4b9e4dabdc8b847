/*
 * Keeps temporary file paths in a static table that a signal handler can walk. Each slot's atomic
 * state decides who may touch its path: a registration claims a slot, fills it and publishes it,
 * and its destructor frees it, unless `removeTemporaryFiles` has claimed it first.
 */
#include "platform/imaging/temporary_file_registry.h"

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <utility>

#include <unistd.h>

namespace drawlume {

namespace {

enum SlotState : int { kFree, kFilling, kHeld, kRemoving };

// A fixed table, since a signal handler may neither allocate nor take a lock.
struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSlots = 32;
std::array<Slot, kSlots> slots;

}  // namespace

TemporaryFileRegistration::TemporaryFileRegistration(const std::filesystem::path& file)
    : slot_(-1) {
  const std::string& name = file.native();
  // Leaves room for the terminating null; a longer path keeps `slot_` at -1, which the destructor
  // ignores.
  if (name.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    // While the slot is in kFilling, the handler skips it and cannot unlink a half-copied path.
    if (!slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
      continue;
    }
    std::memcpy(slots[i].path, name.c_str(), name.size() + 1);
    // Release order makes the whole path visible to whoever then sees kHeld with acquire order.
    slots[i].state.store(kHeld, std::memory_order_release);
    slot_ = i;
    return;
  }
}

TemporaryFileRegistration::TemporaryFileRegistration(TemporaryFileRegistration&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)) {}

TemporaryFileRegistration::~TemporaryFileRegistration() {
  if (slot_ < 0) return;
  // Fails only when removeTemporaryFiles has taken the record, and the process is ending.
  int expected = kHeld;
  slots[slot_].state.compare_exchange_strong(expected, kFree, std::memory_order_release);
}

void removeTemporaryFiles() noexcept {
  for (Slot& slot : slots) {
    int expected = kHeld;
    if (slot.state.compare_exchange_strong(expected, kRemoving, std::memory_order_acquire)) {
      ::unlink(slot.path);
    }
  }
}

}  // namespace drawlume
