#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "platform/imaging/image.h"
#include "platform/imaging/photo_metadata.h"

namespace drawlume {

// The desktop's saved-photos album: the folder "Drawlume" in the user's Pictures folder.
class PhotoLibrary {
 public:
  enum class Authorization { Authorized, Denied };

  explicit PhotoLibrary(std::filesystem::path folder);
  // The album in the Pictures folder of the desktop (XDG_PICTURES_DIR).
  static PhotoLibrary standard();

  const std::filesystem::path& folder() const { return folder_; }

  // Full access when the folder exists or can be created and a file can be written in it; denied
  // otherwise. Tries for real, because permission bits alone say nothing about a read-only mount.
  Authorization requestAuthorization() const;

  // Adds the picture as a new file that replaces nothing, with the photo's metadata (`photo`'s,
  // all of it); the path, or why it failed.
  std::expected<std::filesystem::path, std::string> save(const Image& image,
                                                         const PhotoMetadata& photo = {}) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace drawlume
