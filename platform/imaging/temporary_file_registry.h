#pragma once

#include <filesystem>

namespace drawlume {

// Records the name of a temporary file for as long as it lives, so that a process ended by a
// signal can remove the files it had not yet published (removeTemporaryFiles). Record the name
// before the file is created and let the record go after the file is renamed or removed, so there
// is no moment at which the file exists unrecorded. A name too long for the record, or more files
// at once than it holds, stays unrecorded.
class TemporaryFileRegistration {
 public:
  explicit TemporaryFileRegistration(const std::filesystem::path& file);
  ~TemporaryFileRegistration();
  TemporaryFileRegistration(TemporaryFileRegistration&& other) noexcept;
  TemporaryFileRegistration& operator=(TemporaryFileRegistration&&) = delete;
  TemporaryFileRegistration(const TemporaryFileRegistration&) = delete;
  TemporaryFileRegistration& operator=(const TemporaryFileRegistration&) = delete;

 private:
  int slot_;
};

// Removes every recorded temporary file, for a process about to end. Safe in a signal handler:
// it touches only lock-free atomics and calls unlink. Records it has seen stay taken.
void removeTemporaryFiles() noexcept;

}  // namespace drawlume
