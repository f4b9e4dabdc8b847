#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

#include <QIODevice>
#include <QString>

namespace drawlume {

// Configures image I/O once per process, before the first read: Qt's allocation limit is raised to
// what the largest accepted picture needs (its default refuses ordinary 50-megapixel photos), and
// the decoders' own complaints about damaged files are silenced, because every failure reaches the
// caller as an error value and a command-line user must see exactly one line per failure. Only the
// image I/O logging categories and libtiff's handlers are touched; other messages are unaffected.
void prepareImageIo();

// A file name for Qt's own file APIs (dialogs, URLs, messages). Qt decodes names as UTF-8, so bytes
// that are not UTF-8 do not survive; the codec itself opens files by their bytes and never uses it.
QString toQString(const std::filesystem::path& path);

// Read-only random access over bytes the caller keeps alive. Unlike QBuffer it lets a decoder seek
// past the end without a warning on stderr; reads there simply return nothing.
class ByteSpanDevice final : public QIODevice {
 public:
  explicit ByteSpanDevice(std::span<const std::byte> data);

  bool isSequential() const override { return false; }
  qint64 size() const override { return static_cast<qint64>(data_.size()); }

 protected:
  qint64 readData(char* out, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::span<const std::byte> data_;
};

}  // namespace drawlume
