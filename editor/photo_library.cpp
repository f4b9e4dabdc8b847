/*
 * Stores pictures as new files in one album folder and tests beforehand whether that folder can
 * take them. The folder is fixed at construction; the test creates it when needed, and saving only
 * passes it on to the picture writer.
 */
#include "editor/photo_library.h"

#include <system_error>
#include <utility>

#include <QStandardPaths>

#include "platform/imaging/file_write.h"
#include "platform/ui/picture_files.h"

namespace drawlume {

namespace {

constexpr const char* kAlbumName = "Drawlume";

}  // namespace

PhotoLibrary::PhotoLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

PhotoLibrary PhotoLibrary::standard() {
  const std::filesystem::path pictures =
      QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
  return PhotoLibrary(pictures / kAlbumName);
}

PhotoLibrary::Authorization PhotoLibrary::requestAuthorization() const {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  // The result of the creation is not looked at, because this check settles both cases: a folder
  // that was already there passes, and one that could not be made is denied without an exception.
  if (!std::filesystem::is_directory(folder_, error)) return Authorization::Denied;
  return tryCreatingAFileIn(folder_) ? Authorization::Authorized : Authorization::Denied;
}

std::expected<std::filesystem::path, std::string> PhotoLibrary::save(
    const Image& image, const PhotoMetadata& photo) const {
  return ui::writeNewPicture(image, folder_, kAlbumName, QDateTime::currentDateTime(),
                             {.metadata = photo, .kept = MetadataKept::All});
}

}  // namespace drawlume
