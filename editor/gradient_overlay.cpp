/*
 * Draws a gradient filter's output for a photo into a bitmap and writes it as a picture file into
 * a given folder, with the console as the only report of success or failure.
 */
#include "editor/gradient_overlay.h"

#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <QUrl>

#include "filters/gradient_filter.h"
#include "platform/console/console.h"
#include "platform/effects/render.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/codec_qt.h"

namespace drawlume {

void exportGradientOverlay(const Image& photo, const std::filesystem::path& documentsFolder) {
  GradientFilter filter;
  filter.inputImage = EffectImage::fromImage(photo);
  const std::optional<EffectImage> output = filter.outputImage();
  // A gradient or bitmap that cannot be made ends the export before the first console line and
  // before the folder is created.
  if (!output) return;
  std::shared_ptr<const Bitmap> bitmap = renderToBitmap(*output, output->extent());
  if (!bitmap) return;
  const Image gradient(std::move(bitmap));

  const std::filesystem::path target = documentsFolder / kGradientOverlayFileName;
  const std::string url = QUrl::fromLocalFile(toQString(target)).toString().toStdString();
  consoleLine("fileURL - " + url);
  // The error_code form keeps a file system failure from throwing, and an existing folder is no
  // error, so the write below is always tried and decides what is reported.
  std::error_code folderError;
  std::filesystem::create_directories(documentsFolder, folderError);
  const auto written = encodeImageFile(gradient, target, kMaxEncodeQuality, ExistingFile::Replace);
  if (!written) {
    consoleLine("Error saving image: " + written.error());
    return;
  }
  consoleLine("Image saved successfully at " + url);
}

}  // namespace drawlume
