/*
 * Finds model bundles by trying a list of folders in order, and works out where a user's own
 * styles live. The standard list puts folders relative to the running program ahead of the
 * installed one.
 */
#include "platform/ml/bundle_locator.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace drawlume::ml {

std::filesystem::path userStylesFolder() {
  // An empty variable counts as unset; otherwise the result would be a path relative to the
  // working directory.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
    return std::filesystem::path(data) / "drawlume" / "styles";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "drawlume" / "styles";
  }
  return {};
}

BundleLocator::BundleLocator(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)) {}

BundleLocator BundleLocator::standard() {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const auto programFolder = program.parent_path();
    // A program at /opt/app/bin/tool leads to /opt/app/resources/models. If the link cannot be
    // read, only the installed folder is searched.
    folders.push_back(programFolder.parent_path() / "resources" / "models");
    folders.push_back((programFolder / DRAWLUME_MODEL_DIR_FROM_PROGRAM).lexically_normal());
  }
  folders.emplace_back(DRAWLUME_INSTALLED_MODEL_DIR);
  return BundleLocator(std::move(folders));
}

std::optional<std::filesystem::path> BundleLocator::locate(std::string_view modelName) const {
  const std::string folderName = std::string(modelName) + ".mlmodelc";
  for (const auto& folder : folders_) {
    std::error_code error;
    const auto candidate = folder / folderName;
    // The error_code overload reports a missing or unreadable folder as false instead of throwing,
    // so the search moves on to the next one.
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  }
  return std::nullopt;
}

}  // namespace drawlume::ml
