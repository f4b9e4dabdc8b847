/*
 * Holds the user's looks as read from the styles folder, together with their thumbnails. Scans and
 * thumbnail drawing run in the background and hand their results to the main thread, which stores
 * them and then emits changed or thumbnailReady. Renaming and removing act on the stored look
 * first and then scan again, so the list keeps its old rows until changed arrives.
 */
#include "editor/own_looks.h"

#include <span>
#include <system_error>

#include <QFile>
#include <QPointer>

#include "engine/user_look_store.h"
#include "filters/user_look_thumbnail.h"
#include "platform/imaging/codec.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/picture_files.h"

namespace drawlume {

namespace {

// The portrait the shipped looks' thumbnails are made from.
ImagePtr samplePortrait() {
  // A resource that cannot be opened or decoded gives null, and thumbnail() then returns an empty
  // pixmap for every row.
  QFile file(QStringLiteral(":/images/SamplePortrait.png"));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray bytes = file.readAll();
  const auto decoded = decodeImageData(std::as_bytes(std::span(bytes.constData(), bytes.size())));
  return decoded ? *decoded : nullptr;
}

// One string serves twice: as the key of the pixmaps in memory and as the file path handed to
// userLookThumbnail.
QString thumbnailKey(const UserLook& look, const std::filesystem::path& cacheFolder) {
  return QString::fromStdString(userLookThumbnailFile(look, cacheFolder).string());
}

}  // namespace

OwnLooks::OwnLooks(std::filesystem::path stylesFolder, std::filesystem::path cacheFolder,
                   ImagePtr sample, ml::BundleLocator locator, QObject* parent)
    : QObject(parent),
      stylesFolder_(std::move(stylesFolder)),
      cacheFolder_(std::move(cacheFolder)),
      sample_(std::move(sample)),
      locator_(std::move(locator)) {
  reload();
}

OwnLooks* OwnLooks::standard(QObject* parent) {
  return new OwnLooks(ml::userStylesFolder(), userLookCacheFolder(), samplePortrait(),
                      ml::BundleLocator::standard(), parent);
}

// Each scan carries its own number and is dropped unless it is still the latest. With scans 4 and
// 5 under way, reading_ is 5, so a late result of scan 4 cannot overwrite the newer list.
void OwnLooks::reload() {
  ui::runInBackground([self = QPointer(this), folder = stylesFolder_, reading = ++reading_] {
    std::vector<UserLook> looks = folder.empty() ? std::vector<UserLook>() : scanUserLooks(folder).looks;
    ui::runOnMain([self, reading, looks = std::move(looks)]() mutable {
      if (!self || reading != self->reading_) return;
      self->looks_ = std::move(looks);
      emit self->changed();
    });
  });
}

// Gives −1 as well for a look just added whose scan has not arrived yet.
int OwnLooks::rowNamed(const std::string& name) const {
  for (int row = 0; row < count(); ++row) {
    if (look(row).name == name) return row;
  }
  return -1;
}

// Returns an empty pixmap on the first request and starts a job; after thumbnailReady the caller
// asks again and gets the picture.
QPixmap OwnLooks::thumbnail(int row) {
  if (row < 0 || row >= count() || !sample_) return {};
  const UserLook& shown = look(row);
  const QString key = thumbnailKey(shown, cacheFolder_);
  if (const auto found = thumbnails_.constFind(key); found != thumbnails_.cend()) return *found;
  // The empty entry marks the job as started, so repeated requests do not start another. It stays
  // when drawing fails, which means that key is not tried again.
  thumbnails_.insert(key, QPixmap());
  ui::runInBackground([self = QPointer(this), look = shown, sample = sample_, key,
                       locator = locator_] {
    const auto made = userLookThumbnail(look, sample, key.toStdString(), locator);
    // The job produces a QImage because QPixmap belongs to the GUI thread; the conversion waits
    // for the main thread.
    QImage picture = made ? ui::uprightQImage(**made) : QImage();
    ui::runOnMain([self, key, picture = std::move(picture)] {
      if (!self || picture.isNull()) return;
      self->thumbnails_.insert(key, QPixmap::fromImage(picture));
      emit self->thumbnailReady();
    });
  });
  return {};
}

std::expected<void, QString> OwnLooks::rename(int row, const QString& title) {
  if (row < 0 || row >= count()) return std::unexpected(tr("There is no such look."));
  const auto renamed = retitleUserLook(look(row), title.toStdString());
  if (!renamed) return std::unexpected(QString::fromStdString(renamed.error()));
  reload();
  return {};
}

std::expected<void, QString> OwnLooks::remove(int row) {
  if (row < 0 || row >= count()) return std::unexpected(tr("There is no such look."));
  const UserLook removed = look(row);
  if (auto done = removeUserLook(removed); !done) {
    return std::unexpected(QString::fromStdString(done.error()));
  }
  // The look is already gone here, so a thumbnail file that is missing or cannot be deleted does
  // not turn the removal into a failure.
  std::error_code ignored;
  std::filesystem::remove(userLookThumbnailFile(removed, cacheFolder_), ignored);
  reload();
  return {};
}

}  // namespace drawlume
