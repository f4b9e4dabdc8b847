#include "platform/imaging/codec_qt.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QThread>

#include <tiffio.h>

#include "platform/imaging/codec.h"

namespace drawlume {

namespace {

// The widest pixel a photo decodes to before it is reduced to 8 bits: 16-bit RGBA.
constexpr int kWidestDecodedPixelBytes = 8;
constexpr int kAllocationLimitMegabytes = static_cast<int>(
    std::int64_t{kMaxDecodeMegapixels} * 1'000'000 * kWidestDecodedPixelBytes / (1 << 20) + 1);

// Qt's image handlers (JPEG warnings among them), its ICC profile parser and the format plugins.
constexpr const char* kQuietCategoryPrefixes[] = {"qt.gui.imageio", "qt.gui.icc",
                                                  "qt.imageformats"};

std::atomic<QLoggingCategory::CategoryFilter> previousFilter = nullptr;

void quietImageIoFilter(QLoggingCategory* category) {
  const char* name = category->categoryName();
  const bool quiet = std::ranges::any_of(kQuietCategoryPrefixes, [name](const char* prefix) {
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
  });
  if (quiet) {
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg}) {
      category->setEnabled(type, false);
    }
    return;
  }
  // Other categories keep whatever the application's own filter or rules decide.
  if (const auto previous = previousFilter.load()) previous(category);
}

}  // namespace

void prepareImageIo() {
  static const bool prepared = [] {
    QImageReader::setAllocationLimit(kAllocationLimitMegabytes);
    previousFilter = QLoggingCategory::installFilter(&quietImageIoFilter);
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)prepared;
}

void prepareCodecsForThreads() {
  prepareImageIo();
  QThread::currentThread();
}

QString toQString(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

ByteSpanDevice::ByteSpanDevice(std::span<const std::byte> data) : data_(data) {}

qint64 ByteSpanDevice::readData(char* out, qint64 maxSize) {
  const auto position = static_cast<std::size_t>(pos());
  if (position >= data_.size()) return 0;
  const std::size_t count = std::min(static_cast<std::size_t>(maxSize), data_.size() - position);
  std::memcpy(out, data_.data() + position, count);
  return static_cast<qint64>(count);
}

}  // namespace drawlume
