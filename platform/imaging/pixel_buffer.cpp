/*
 * Provides zero-filled pixel memory whose address is handed out only while a lock count is above
 * zero. `create` validates the request and picks the stride, and the guard class pairs each
 * successful lock with one unlock.
 */
#include "platform/imaging/pixel_buffer.h"

#include <cassert>

namespace drawlume {

std::shared_ptr<PixelBuffer> PixelBuffer::create(int width, int height, PixelFormat format) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  if (format != PixelFormat::ARGB32) return nullptr;
  // Always strictly longer than the packed row, so code that ignores the stride fails visibly.
  const std::size_t packed = static_cast<std::size_t>(width) * 4 + 1;
  // Rounds up to the alignment: 15 pixels need 61 bytes and get 64, while 16 need 65 and get 128
  // rather than an exactly packed 64.
  const std::size_t bytesPerRow = (packed + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  return std::shared_ptr<PixelBuffer>(new PixelBuffer(width, height, format, bytesPerRow));
}

PixelBuffer::PixelBuffer(int width, int height, PixelFormat format, std::size_t bytesPerRow)
    : width_(width),
      height_(height),
      format_(format),
      bytesPerRow_(bytesPerRow),
      memory_(new std::uint8_t[bytesPerRow * static_cast<std::size_t>(height)]()) {}

bool PixelBuffer::lockBaseAddress(std::uint32_t flags) {
  constexpr std::uint32_t kReadOnly = 1;
  // Both accepted flags raise the same count, so read-only is not enforced. Other flags leave the
  // count untouched.
  if (flags != 0 && flags != kReadOnly) return false;
  ++lockCount_;
  return true;
}

void PixelBuffer::unlockBaseAddress() {
  assert(lockCount_ > 0);
  --lockCount_;
}

std::uint8_t* PixelBuffer::baseAddress() const { return lockCount_ > 0 ? memory_.get() : nullptr; }

PixelBufferLock::PixelBufferLock(PixelBuffer& buffer)
    : buffer_(buffer), locked_(buffer.lockBaseAddress(0)) {}

PixelBufferLock::~PixelBufferLock() {
  // Unlocking after a failed lock would take away a lock held by someone else.
  if (locked_) buffer_.unlockBaseAddress();
}

cv::Mat PixelBufferLock::pixels() const {
  if (!locked_) return {};
  // The matrix borrows the buffer's memory without owning it, so it must not be used once the
  // buffer is gone.
  return cv::Mat(buffer_.height(), buffer_.width(), CV_8UC4, buffer_.baseAddress(),
                 buffer_.bytesPerRow());
}

}  // namespace drawlume
