#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace drawlume::ml {

// Where model bundles (`<Name>.mlmodelc` folders) are looked for, first match wins.
class BundleLocator {
 public:
  explicit BundleLocator(std::vector<std::filesystem::path> folders);

  // The build's resource folder next to the running program, then the installed data folder
  // beside the installed program and where it was configured to be, then the user's own styles
  // folder, so a user can add a style by dropping in a bundle.
  static BundleLocator standard();

  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  // The bundle folder for a model name, if one exists in any folder.
  std::optional<std::filesystem::path> locate(std::string_view modelName) const;

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace drawlume::ml
