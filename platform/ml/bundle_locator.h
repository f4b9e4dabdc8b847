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
  // beside the installed program and where it was configured to be. The user's styles folder is
  // not among them: a bundle there is a look of the user's own and never stands in for a shipped
  // model.
  static BundleLocator standard();

  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  // The bundle folder for a model name, if one exists in any folder.
  std::optional<std::filesystem::path> locate(std::string_view modelName) const;

 private:
  std::vector<std::filesystem::path> folders_;
};

// The user's own styles folder: `$XDG_DATA_HOME/drawlume/styles`, by default
// `~/.local/share/drawlume/styles`; empty when neither variable is set.
std::filesystem::path userStylesFolder();

}  // namespace drawlume::ml
