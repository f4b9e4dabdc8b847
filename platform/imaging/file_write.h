#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace drawlume {

// What a write does when a file already exists at the target name, including one that appears
// there while the write is under way.
enum class ExistingFile {
  Keep,     // fail with "already exists" and leave it untouched
  Replace,  // replace it in one step
};

// Writes all of `bytes` to the open file `fd`. The error names the system's reason:
// "cannot write the file: No space left on device".
std::expected<void, std::string> writeAll(int fd, std::span<const std::byte> bytes);

// Whether a new file can be created in `folder`: one is made under a fresh name that nothing else
// uses, never following a link, and removed again. Tries for real, because permission bits say
// nothing about a read-only mount or a full disk. The error is one short reason.
std::expected<void, std::string> tryCreatingAFileIn(const std::filesystem::path& folder);

// Writes `bytes` to a new temporary file in `file`'s folder, flushes it to the disk and only then
// publishes it under `file` in one step, so a reader sees either the old file or the whole new one.
// The name goes to the system as the path's bytes. On every failure the temporary file is removed
// and `file` is left as it was. Errors are one short reason without the file name.
std::expected<void, std::string> publishFile(const std::filesystem::path& file,
                                             std::span<const std::byte> bytes,
                                             ExistingFile existing);

}  // namespace drawlume
