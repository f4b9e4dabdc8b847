/*
 * Creates uniquely named folders and lists their paths in a process-wide registry. Normally each
 * destructor takes its own path off the list and deletes that folder; the bulk removal works
 * through the list when destructors will not run. One mutex guards the list on both routes.
 */
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace drawlume::testing {

namespace {

// The folders alive in this process, for a process that ends without running destructors.
struct LiveFolders {
  std::mutex mutex;
  std::vector<std::filesystem::path> paths;
};

// The local static is built on first use, so folders created during static initialisation find it
// ready.
LiveFolders& liveFolders() {
  static LiveFolders folders;
  return folders;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "drawlume-test-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  const std::lock_guard lock(liveFolders().mutex);
  liveFolders().paths.push_back(path_);
}

TemporaryFolder::~TemporaryFolder() {
  {
    // The inner scope frees the lock before the deletion, so slow disk work does not hold up other
    // threads.
    const std::lock_guard lock(liveFolders().mutex);
    std::erase(liveFolders().paths, path_);
  }
  // The error_code overload reports failure without throwing, which in a destructor would end the
  // program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void removeLiveTemporaryFolders() {
  const std::lock_guard lock(liveFolders().mutex);
  for (const auto& path : liveFolders().paths) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  liveFolders().paths.clear();
}

std::vector<std::string> TemporaryFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives entries in no specified order, and it does not descend into
  // subfolders.
  std::ranges::sort(names);
  return names;
}

}  // namespace drawlume::testing
