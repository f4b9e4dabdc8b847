#include "platform/imaging/file_write.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include "platform/imaging/posix_file.h"

namespace drawlume {
namespace {

// A full disk names itself; writing to /dev/full fails as a full disk does.
TEST(FileWriting, AFullDiskIsNamedByTheSystemsReason) {
  const UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(full);
  const std::vector<std::byte> bytes(10000, std::byte{1});
  const auto written = writeAll(full.get(), bytes);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "cannot write the file: No space left on device");
}

}  // namespace
}  // namespace drawlume
