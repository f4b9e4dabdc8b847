/*
 * Writes files so that the target name never shows half-written content. publishFile creates a
 * temporary file in the target's folder, writes and flushes it, closes it and then moves it to the
 * final name, replacing or refusing an existing file as asked. tryCreatingAFileIn runs only the
 * creation step, as a test of the folder. Errors pass up as short texts, and the two public
 * functions that create a temporary file also remove it.
 */
#include "platform/imaging/file_write.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "platform/imaging/posix_file.h"
#include "platform/imaging/temporary_file_registry.h"

namespace drawlume {

namespace {

constexpr int kTemporaryNameAttempts = 100;

// A hidden name of fixed length, whatever the length of the target's name.
std::string temporaryName(std::uint64_t tag) {
  // Sixteen hex digits hold any 64-bit tag. to_chars adds no terminating zero, hence the explicit
  // end when the string is built.
  char hex[16];
  const auto end = std::to_chars(std::begin(hex), std::end(hex), tag, 16).ptr;
  return ".drawlume-" + std::string(hex, end) + ".tmp";
}

struct TemporaryFile {
  std::filesystem::path path;
  UniqueFd fd;
  TemporaryFileRegistration registration;
};

// A new file beside the target under a name nobody else uses. Nothing already there is opened,
// even a link planted under that name. Mode 0666 lets the umask decide the permissions, as for
// any other new file.
std::expected<TemporaryFile, std::string> createTemporaryFile(const std::filesystem::path& folder) {
  std::random_device entropy;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    // Two 32-bit draws form one 64-bit tag. The first is widened before the shift, which would
    // otherwise push its bits out.
    auto path = folder / temporaryName(std::uint64_t{entropy()} << 32 | entropy());
    // Registered before the open, so the file does not exist at any moment without being
    // registered.
    TemporaryFileRegistration registration(path);
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd) return TemporaryFile{std::move(path), std::move(fd), std::move(registration)};
    // Only a taken name is worth another try; a missing permission or a full disk would fail the
    // same way each time.
    if (errno != EEXIST) return systemFailure("cannot write in the folder", errno);
  }
  return std::unexpected("cannot write in the folder: no free temporary name");
}

std::expected<void, std::string> publishError(int error) {
  if (error == EEXIST) return std::unexpected("already exists");
  if (error == EISDIR) return std::unexpected("is a folder");
  return systemFailure("cannot write the file", error);
}

// Publishes without replacing. Where the file system cannot rename that way, a hard link does
// the same: it too fails when the name is taken.
std::expected<void, std::string> publishKeeping(const std::filesystem::path& temporary,
                                                const std::filesystem::path& file) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) {
    return {};
  }
  // These errors mean that the flag or the call is not supported here. Others, such as EEXIST, are
  // real answers and end the attempt.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return publishError(errno);
  // After a successful link both names lead to the same file, so removing the temporary one
  // completes the move. If the link fails, the temporary file stays for publishFile to remove.
  if (::link(temporary.c_str(), file.c_str()) != 0) return publishError(errno);
  ::unlink(temporary.c_str());
  return {};
}

std::expected<void, std::string> writeAndPublish(TemporaryFile& temporary,
                                                 const std::filesystem::path& file,
                                                 std::span<const std::byte> bytes,
                                                 ExistingFile existing) {
  if (auto written = writeAll(temporary.fd.get(), bytes); !written) return written;
  // Flushing comes before the rename: otherwise a crash could leave the final name pointing at
  // data that had not reached the disk.
  if (::fsync(temporary.fd.get()) != 0) return systemFailure("cannot write the file", errno);
  // Closed explicitly because some file systems report a failed write only at this point, while
  // the old file can still be kept.
  if (const int error = temporary.fd.close(); error != 0) {
    return systemFailure("cannot write the file", error);
  }
  if (existing == ExistingFile::Keep) return publishKeeping(temporary.path, file);
  if (::rename(temporary.path.c_str(), file.c_str()) != 0) return publishError(errno);
  return {};
}

}  // namespace

std::expected<void, std::string> writeAll(int fd, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return systemFailure("cannot write the file", errno);
    }
    // A write may take only part of the data: if 4 of 10 bytes are accepted, the next round offers
    // the other 6. Empty input succeeds without a call.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

std::expected<void, std::string> tryCreatingAFileIn(const std::filesystem::path& folder) {
  auto probe = createTemporaryFile(folder);
  if (!probe) return std::unexpected(probe.error());
  ::unlink(probe->path.c_str());
  return {};
}

std::expected<void, std::string> publishFile(const std::filesystem::path& file,
                                             std::span<const std::byte> bytes,
                                             ExistingFile existing) {
  // A bare name such as "a.png" has no parent, so the current folder is used. Staying in the
  // target's folder matters because rename cannot cross file systems.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  auto temporary = createTemporaryFile(folder);
  if (!temporary) return std::unexpected(temporary.error());
  const auto published = writeAndPublish(*temporary, file, bytes, existing);
  // Needed only on failure; after success the temporary name has already been renamed or unlinked.
  if (!published) ::unlink(temporary->path.c_str());
  return published;
}

}  // namespace drawlume
