#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

namespace drawlume {

// A read-only mapping of an open file that survives the file being shortened while it is read.
// Touching a page past the file's new end would otherwise kill the process with SIGBUS; here the
// page reads as zeros from there to the mapping's end and the mapping remembers that it happened,
// so the reader runs on to some failure of its own and its owner can tell the user what changed.
class GuardedMapping {
 public:
  // Maps the first `size` bytes (more than zero) of the file open as `fd`.
  static std::expected<GuardedMapping, std::string> map(int fd, std::size_t size);

  GuardedMapping(GuardedMapping&& other) noexcept;
  GuardedMapping& operator=(GuardedMapping&& other) noexcept;
  GuardedMapping(const GuardedMapping&) = delete;
  GuardedMapping& operator=(const GuardedMapping&) = delete;
  ~GuardedMapping();

  std::span<const std::byte> bytes() const;
  // True once a page past the file's end has been touched: what was read is not the file.
  bool fileShortened() const;

 private:
  GuardedMapping(const std::byte* data, std::size_t size, int slot);
  void release();

  const std::byte* data_ = nullptr;
  std::size_t size_ = 0;
  int slot_ = -1;
};

}  // namespace drawlume
