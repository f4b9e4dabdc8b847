#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <vector>

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QString>

#include "engine/user_look.h"
#include "platform/imaging/image.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume {

// The looks of the user's own that the editor's "Mine" tab shows: those its styles folder
// describes, in name order, each with a thumbnail made on first use (the sample picture through
// the look, kept in the cache folder and made again when the look's files change). Lives and is
// called on the main thread; thumbnails are made in the background.
class OwnLooks : public QObject {
  Q_OBJECT

 public:
  OwnLooks(std::filesystem::path stylesFolder, std::filesystem::path cacheFolder, ImagePtr sample,
           ml::BundleLocator locator, QObject* parent = nullptr);
  // The user's folders, the sample portrait and the installed models.
  static OwnLooks* standard(QObject* parent);

  // Reads the styles folder again in the background (a network is read whole to be described);
  // changed follows once the list is new. The first reading starts with the object.
  void reload();
  int count() const { return static_cast<int>(looks_.size()); }
  const UserLook& look(int row) const { return looks_.at(static_cast<std::size_t>(row)); }
  const std::filesystem::path& stylesFolder() const { return stylesFolder_; }
  // The row of the look named so; −1 for none.
  int rowNamed(const std::string& name) const;

  // The look's thumbnail; null until it is made, thumbnailReady follows then.
  QPixmap thumbnail(int row);

  // A new title for the look, kept in its metadata.json, then the folder read again; the reason it
  // could not be written.
  std::expected<void, QString> rename(int row, const QString& title);
  // Removes the look's files and its thumbnail, then reads the folder again.
  std::expected<void, QString> remove(int row);

 signals:
  void changed();
  void thumbnailReady();

 private:
  std::filesystem::path stylesFolder_;
  std::filesystem::path cacheFolder_;
  ImagePtr sample_;
  ml::BundleLocator locator_;
  std::vector<UserLook> looks_;
  // Counts readings of the folder, so that only the latest one's list is kept.
  std::uint64_t reading_ = 0;
  // By thumbnail file: the picture, null while it is made or when the look cannot make one.
  QHash<QString, QPixmap> thumbnails_;
};

}  // namespace drawlume
