#include "platform/ui/picture_files.h"

#include <system_error>

#include <opencv2/core.hpp>

#include "platform/imaging/codec.h"
#include "platform/imaging/orientation.h"

namespace drawlume::ui {

namespace {

// Far more than two saves can take within one second; reaching it means the folder is odd.
constexpr int kMaxNameAttempts = 1000;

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
    const QDateTime& time) {
  const QString base = QStringLiteral("%1-%2").arg(QString::fromStdString(stem),
                                                   time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
  const QString extension = QString::fromStdString(pictureExtension(image));
  std::string lastError = "no free file name";
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const QString suffix = attempt == 1 ? QString() : QStringLiteral("-%1").arg(attempt);
    const std::filesystem::path target = folder / (base + suffix + extension).toStdString();
    std::error_code error;
    if (std::filesystem::exists(target, error) || error) continue;
    auto written = encodeImageFile(image, target, kSavedJpegQuality, ExistingFile::Keep);
    if (written) return target;
    lastError = written.error();
    // Another program took the name between the check and the write: try the next one.
    if (!std::filesystem::exists(target, error)) return std::unexpected(lastError);
  }
  return std::unexpected(lastError);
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
