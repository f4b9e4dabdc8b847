#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <opencv2/core.hpp>

namespace drawlume {

// Pixel formats a buffer can hold. Only one exists: 32 bits per pixel, bytes A R G B in memory,
// the A byte ignored (the value is the format code of the platform this layer stands in for).
enum class PixelFormat : std::uint32_t { ARGB32 = 32 };

// A lockable block of pixel memory. Rows are padded past width × 4 bytes up to a multiple of 64,
// so code that assumes bytes per row == width × 4 fails visibly. The memory is reachable only while the base address is
// locked; every lock must be matched by an unlock.
class PixelBuffer {
 public:
  static constexpr std::size_t kRowAlignment = 64;
  static constexpr int kMaxSide = 1 << 15;

  // None for a non-positive or absurd size.
  static std::shared_ptr<PixelBuffer> create(int width, int height, PixelFormat format);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat pixelFormat() const { return format_; }
  std::size_t bytesPerRow() const { return bytesPerRow_; }

  // Lock flags as the platform defines them: 0 locks for reading and writing, 1 for reading only.
  bool lockBaseAddress(std::uint32_t flags = 0);
  void unlockBaseAddress();
  // Null unless the base address is locked.
  std::uint8_t* baseAddress() const;

 private:
  PixelBuffer(int width, int height, PixelFormat format, std::size_t bytesPerRow);

  int width_;
  int height_;
  PixelFormat format_;
  std::size_t bytesPerRow_;
  std::unique_ptr<std::uint8_t[]> memory_;
  std::atomic<int> lockCount_ = 0;
};

// Locks a buffer for the lifetime of the guard and views its memory as a CV_8UC4 matrix at the
// buffer's own stride (bytes A R G B). `ok()` is false when the lock failed.
class PixelBufferLock {
 public:
  explicit PixelBufferLock(PixelBuffer& buffer);
  ~PixelBufferLock();
  PixelBufferLock(const PixelBufferLock&) = delete;
  PixelBufferLock& operator=(const PixelBufferLock&) = delete;

  bool ok() const { return locked_; }
  cv::Mat pixels() const;

 private:
  PixelBuffer& buffer_;
  bool locked_;
};

}  // namespace drawlume
