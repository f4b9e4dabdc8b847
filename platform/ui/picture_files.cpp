#include "platform/ui/picture_files.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <QUuid>

#include <opencv2/core.hpp>

#include "platform/imaging/codec.h"
#include "platform/imaging/orientation.h"

namespace drawlume::ui {

namespace {

// Far more than two saves can take within one second; reaching it means the folder is odd.
constexpr int kMaxNameAttempts = 1000;

// Renames `from` to `to` in one step unless `to` exists, so two saves at the same moment can never
// land on one name; file_exists when it does.
std::error_code moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
  // A file system without that flag: a hard link refuses an existing name just as well.
  if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
  std::error_code ignored;
  std::filesystem::remove(from, ignored);
  return {};
}

}  // namespace

bool hasTransparency(const Image& image) {
  if (image.isOpaque()) return false;
  const cv::Mat pixels = image.storedPixels();
  if (pixels.empty()) return false;
  cv::Mat alpha;
  cv::extractChannel(pixels, alpha, 3);
  double lowest = 255;
  cv::minMaxLoc(alpha, &lowest);
  return lowest < 255;
}

std::string pictureExtension(const Image& image) {
  return hasTransparency(image) ? ".png" : ".jpg";
}

std::expected<std::filesystem::path, std::string> writeNewPicture(
    const Image& image, const std::filesystem::path& folder, const std::string& stem,
    const QDateTime& time, const CarriedMetadata& carried) {
  const QString base = QStringLiteral("%1-%2").arg(QString::fromStdString(stem),
                                                   time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
  const QString extension = QString::fromStdString(pictureExtension(image));
  // Encoded once under a hidden name of its own, then published under the first free name.
  const std::filesystem::path staged =
      folder / (QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128) + extension).toStdString();
  if (auto written = encodeImageFile(image, staged, kSavedJpegQuality, ExistingFile::Keep, carried);
      !written) {
    return std::unexpected(written.error());
  }
  std::error_code ignored;
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
    const std::filesystem::path target = folder / (base + suffix + extension).toStdString();
    const std::error_code error = moveWithoutReplacing(staged, target);
    if (!error) return target;
    if (error != std::errc::file_exists) {
      std::filesystem::remove(staged, ignored);
      return std::unexpected("cannot write the file: " + error.message());
    }
  }
  std::filesystem::remove(staged, ignored);
  return std::unexpected(std::string("no free file name"));
}

QImage uprightQImage(const Image& image) {
  const cv::Mat stored = image.storedPixels();
  if (stored.empty()) return {};
  const cv::Mat upright = applyOrientation(stored, image.orientation());
  const QImage view(upright.data, upright.cols, upright.rows, static_cast<qsizetype>(upright.step),
                    image.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  return view.copy();
}

}  // namespace drawlume::ui
