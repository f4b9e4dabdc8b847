#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drawlume::testing {

// A fresh empty folder under the system's temporary folder, removed with everything in it by the
// destructor.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // Names of the files in the folder, sorted.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

// Removes every TemporaryFolder still alive, for a process about to end without unwinding (a death
// test's child ending with _Exit).
void removeLiveTemporaryFolders();

}  // namespace drawlume::testing
