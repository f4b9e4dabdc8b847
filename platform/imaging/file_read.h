#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace drawlume {

// The bytes of a regular file, valid for as long as this object lives.
class FileContents {
 public:
  // Files up to this size are read into memory; larger ones are mapped, so that only the pages a
  // reader touches are ever loaded. Reading spares ordinary photos a hazard of mapping: a program
  // that shortens the file while it is mapped kills the reader touching a page past the new end.
  static constexpr std::size_t kReadWholeBytes = std::size_t{64} << 20;

  // Opens `file` by the path's bytes, as the system names it. Errors are one short reason: "no such
  // file", "is a folder, not a file", "not a regular file", "cannot open the file: <system's
  // reason>", "cannot read the file: <system's reason>".
  static std::expected<FileContents, std::string> read(const std::filesystem::path& file);

  std::span<const std::byte> bytes() const;

 private:
  struct Unmap {
    std::size_t size;
    void operator()(const std::byte* mapping) const;
  };

  std::vector<std::byte> read_;
  std::unique_ptr<const std::byte, Unmap> mapped_;
};

}  // namespace drawlume
