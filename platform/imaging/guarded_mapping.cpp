#include "platform/imaging/guarded_mapping.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/imaging/posix_file.h"

namespace drawlume {

namespace {

// Where the signal handler finds the mappings it may mend. Only lock-free atomics, as a handler
// may run at any moment on any thread. A slot is active while `begin` is not zero.
struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> shortened{false};
};

// Far more mappings than photos decoded at once.
constexpr std::size_t kSlots = 64;
std::array<Slot, kSlots> slots;

std::uintptr_t pageSize = 0;
struct sigaction previousAction {};

// Hands a bus error that is not about our mappings to whoever handled it before; with no one, it
// ends the process as it would have without us.
void forward(int signal, siginfo_t* info, void* context) {
  if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
    previousAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
    return;
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

void onBusError(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // Only a fault on a page past a file's end; a signal sent by a program carries no address.
  const bool pastEnd = info->si_code == BUS_ADRERR;
  const auto address = pastEnd ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
  for (Slot& slot : slots) {
    const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= end) continue;
    // Zero pages over the rest of the mapping: the access that failed is tried again and reads 0.
    const std::uintptr_t page = address & ~(pageSize - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    slot.shortened.store(true, std::memory_order_release);
    errno = savedErrno;
    return;
  }
  errno = savedErrno;
  forward(signal, info, context);
}

std::expected<void, std::string> installHandler() {
  static std::once_flag once;
  static int error = 0;
  std::call_once(once, [] {
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, &previousAction) != 0) error = errno;
  });
  if (error != 0) return systemFailure("cannot read the file", error);
  return {};
}

int takeSlot(const std::byte* data, std::size_t size) {
  for (std::size_t i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (!slots[i].taken.compare_exchange_strong(expected, true)) continue;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    slots[i].shortened.store(false, std::memory_order_relaxed);
    slots[i].end.store(begin + size, std::memory_order_release);
    slots[i].begin.store(begin, std::memory_order_release);
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::expected<GuardedMapping, std::string> GuardedMapping::map(int fd, std::size_t size) {
  if (auto installed = installHandler(); !installed) return std::unexpected(installed.error());
  void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapping == MAP_FAILED) return systemFailure("cannot read the file", errno);
  const auto* data = static_cast<const std::byte*>(mapping);
  const int slot = takeSlot(data, size);
  if (slot < 0) {
    ::munmap(mapping, size);
    return std::unexpected("cannot read the file: too many large files open at once");
  }
  return GuardedMapping(data, size, slot);
}

GuardedMapping::GuardedMapping(const std::byte* data, std::size_t size, int slot)
    : data_(data), size_(size), slot_(slot) {}

GuardedMapping::GuardedMapping(GuardedMapping&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      slot_(std::exchange(other.slot_, -1)) {}

GuardedMapping& GuardedMapping::operator=(GuardedMapping&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

GuardedMapping::~GuardedMapping() { release(); }

std::span<const std::byte> GuardedMapping::bytes() const { return {data_, size_}; }

bool GuardedMapping::fileShortened() const {
  return slot_ >= 0 && slots[std::size_t(slot_)].shortened.load(std::memory_order_acquire);
}

// The slot is given up before the pages go, so the handler never mends memory no longer ours.
void GuardedMapping::release() {
  if (slot_ < 0) return;
  Slot& slot = slots[std::size_t(slot_)];
  slot.begin.store(0, std::memory_order_release);
  slot.end.store(0, std::memory_order_release);
  slot.taken.store(false, std::memory_order_release);
  ::munmap(const_cast<std::byte*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  slot_ = -1;
}

}  // namespace drawlume
