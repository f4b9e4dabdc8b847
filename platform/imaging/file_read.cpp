/*
 * Loads a regular file's bytes, either by copying them into memory or, above kReadWholeBytes, by
 * mapping them. FileContents::read checks the type, opens, checks again and then picks one of the
 * two, and bytes() hides which it was. Failures come back as short texts rather than exceptions.
 */
#include "platform/imaging/file_read.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/imaging/posix_file.h"

namespace drawlume {

namespace {

std::unexpected<std::string> openFailure(int error) {
  // ENOTDIR means that a part of the path before the last is not a folder, so the file cannot
  // exist either.
  if (error == ENOENT || error == ENOTDIR) return std::unexpected<std::string>("no such file");
  return systemFailure("cannot open the file", error);
}

std::expected<void, std::string> checkType(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return std::unexpected("is a folder, not a file");
  // Devices and pipes could be endless or block for ever.
  if (!S_ISREG(status.st_mode)) return std::unexpected("not a regular file");
  return {};
}

// One read may deliver less than asked, so the loop goes on from `filled` until `size` bytes are
// in. Bytes appended to the file meanwhile are ignored, and a size of zero returns an empty vector
// without reading.
std::expected<std::vector<std::byte>, std::string> readUpTo(int fd, std::size_t size) {
  std::vector<std::byte> bytes(size);
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t count = ::read(fd, bytes.data() + filled, size - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return systemFailure("cannot read the file", errno);
    if (count == 0) return std::unexpected(kFileChangedWhileRead);  // shortened since measured
    filled += static_cast<std::size_t>(count);
  }
  return bytes;
}

}  // namespace

std::expected<FileContents, std::string> FileContents::read(const std::filesystem::path& file) {
  // The type is checked before opening, since opening a device can have effects of its own, and
  // again on what was opened, in case the name was pointed elsewhere in between.
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return openFailure(errno);
  if (auto type = checkType(status); !type) return std::unexpected(type.error());
  // O_NONBLOCK keeps the open from hanging if the name has become a pipe since the first check,
  // and O_NOCTTY keeps a terminal from becoming the process's controlling one.
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return openFailure(errno);
  if (::fstat(fd.get(), &status) != 0) return systemFailure("cannot read the file", errno);
  if (auto type = checkType(status); !type) return std::unexpected(type.error());

  FileContents contents;
  // The size comes from fstat, so it belongs to the file actually opened and not to whatever the
  // name meant earlier.
  const auto size = static_cast<std::size_t>(status.st_size);
  if (size <= kReadWholeBytes) {
    auto bytes = readUpTo(fd.get(), size);
    if (!bytes) return std::unexpected(bytes.error());
    contents.read_ = std::move(*bytes);
    return contents;
  }
  auto mapping = GuardedMapping::map(fd.get(), size);
  if (!mapping) return std::unexpected(mapping.error());
  contents.mapped_ = std::move(*mapping);
  return contents;
}

std::span<const std::byte> FileContents::bytes() const {
  if (mapped_) return mapped_->bytes();
  return read_;
}

// False for a file read whole: its bytes are a private copy, and a shortening during the copy
// already made read() fail.
bool FileContents::changedWhileRead() const { return mapped_ && mapped_->fileShortened(); }

}  // namespace drawlume
