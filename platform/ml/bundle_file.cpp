#include "platform/ml/bundle_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/imaging/posix_file.h"

namespace drawlume::ml {

namespace {

std::expected<void, std::string> checkType(const struct stat& status, std::uint64_t maxBytes) {
  // Pipes and devices could block for ever or never end.
  if (!S_ISREG(status.st_mode)) return std::unexpected("is not a regular file");
  if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
    return std::unexpected("is larger than " + std::to_string(maxBytes >> 20) + " MiB");
  }
  return {};
}

}  // namespace

std::expected<std::string, ModelError> readBundleFile(const std::filesystem::path& file,
                                                      std::uint64_t maxBytes,
                                                      const BundleFileCheck& check) {
  const std::string where = file.string();
  const auto failure = [&where](const std::string& reason) {
    return std::unexpected(ModelError{where + " " + reason});
  };
  // The type is checked before opening, since opening a device can have effects of its own, and
  // again on what was opened, in case the name was pointed elsewhere in between.
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::unexpected(ModelError{"missing " + where});
    return failure(systemFailure("cannot be opened", errno).error());
  }
  if (auto type = checkType(status, maxBytes); !type) return failure(type.error());
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) return failure(systemFailure("cannot be opened", errno).error());
  if (::fstat(fd.get(), &status) != 0) return failure(systemFailure("cannot be read", errno).error());
  if (auto type = checkType(status, maxBytes); !type) return failure(type.error());

  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (check) {
    if (auto checked = check(fd.get(), size); !checked) return failure(checked.error());
  }
  std::string bytes(size, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t count = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return failure(systemFailure("cannot be read", errno).error());
    if (count == 0) break;  // the file was shortened since it was measured
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace drawlume::ml
