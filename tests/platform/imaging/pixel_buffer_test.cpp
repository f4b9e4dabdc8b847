/*
 * Checks what PixelBuffer and its scoped lock promise: how long the rows are, which sizes are
 * refused and when the memory can be reached. The tests create small ARGB32 buffers and look at
 * the base address before, during and after locking, since a null address is how an unlocked
 * buffer shows itself. Locks nest, so each successful lock needs its own unlock before the address
 * goes back to null.
 */
#include "platform/imaging/pixel_buffer.h"

#include <gtest/gtest.h>

namespace drawlume {
namespace {

class PixelBufferStride : public ::testing::TestWithParam<int> {};

// Padded rows make code that assumes width × 4 bytes per row fail visibly, at every width, the
// model input width 512 among them.
TEST_P(PixelBufferStride, IsAMultipleOf64LongerThanTheRow) {
  const int width = GetParam();
  const auto buffer = PixelBuffer::create(width, 3, PixelFormat::ARGB32);
  ASSERT_TRUE(buffer);
  // The three checks leave one possible stride per width. A width of 13 needs 52 bytes and gets
  // 64; a width of 16 needs exactly 64 and must still get 128, because some padding is required
  // even where the row already fits.
  EXPECT_EQ(buffer->bytesPerRow() % 64, 0u);
  EXPECT_GT(buffer->bytesPerRow(), static_cast<std::size_t>(width) * 4);
  EXPECT_LE(buffer->bytesPerRow(), static_cast<std::size_t>(width) * 4 + 64);
}

INSTANTIATE_TEST_SUITE_P(Widths, PixelBufferStride, ::testing::Values(1, 13, 16, 127, 128, 512));

TEST(PixelBuffer, RefusesSizesItCannotHold) {
  const std::pair<int, int> sizes[] = {{0, 1}, {1, 0}, {-4, 4}, {PixelBuffer::kMaxSide + 1, 1}};
  for (const auto& [width, height] : sizes) {
    EXPECT_FALSE(PixelBuffer::create(width, height, PixelFormat::ARGB32))
        << width << " × " << height;
  }
}

TEST(PixelBuffer, MemoryIsReachableOnlyWhileLocked) {
  const auto buffer = PixelBuffer::create(4, 4, PixelFormat::ARGB32);
  EXPECT_EQ(buffer->baseAddress(), nullptr);

  ASSERT_TRUE(buffer->lockBaseAddress(0));
  EXPECT_NE(buffer->baseAddress(), nullptr);
  ASSERT_TRUE(buffer->lockBaseAddress(1));  // read-only lock nested inside
  buffer->unlockBaseAddress();
  EXPECT_NE(buffer->baseAddress(), nullptr) << "still locked once";
  buffer->unlockBaseAddress();
  EXPECT_EQ(buffer->baseAddress(), nullptr);

  // A refused lock must not count as a lock, so the address has to stay null without an unlock.
  EXPECT_FALSE(buffer->lockBaseAddress(2)) << "unknown lock flags";
  EXPECT_EQ(buffer->baseAddress(), nullptr);
}

TEST(PixelBufferLock, ViewsTheMemoryAtTheBufferStrideAndUnlocksOnExit) {
  const auto buffer = PixelBuffer::create(13, 2, PixelFormat::ARGB32);
  {
    // The inner scope ends the lock's life before the last check, which sees the effect of its
    // destructor.
    PixelBufferLock lock(*buffer);
    ASSERT_TRUE(lock.ok());
    const cv::Mat pixels = lock.pixels();
    EXPECT_EQ(pixels.data, buffer->baseAddress());
    EXPECT_EQ(pixels.step, buffer->bytesPerRow());
    EXPECT_EQ(pixels.size(), cv::Size(13, 2));
  }
  EXPECT_EQ(buffer->baseAddress(), nullptr);
}

}  // namespace
}  // namespace drawlume
