#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/imaging/guarded_mapping.h"

namespace drawlume {

// What a reader of a file says when another program shortened it while it was being read.
inline constexpr const char* kFileChangedWhileRead = "the file changed while it was read";

// The bytes of a regular file, valid for as long as this object lives.
class FileContents {
 public:
  // Files up to this size are read into memory; larger ones are mapped, so that only the pages a
  // reader touches are ever loaded.
  static constexpr std::size_t kReadWholeBytes = std::size_t{64} << 20;

  // Opens `file` by the path's bytes, as the system names it. Errors are one short reason: "no such
  // file", "is a folder, not a file", "not a regular file", "cannot open the file: <system's
  // reason>", "cannot read the file: <system's reason>", kFileChangedWhileRead.
  static std::expected<FileContents, std::string> read(const std::filesystem::path& file);

  // The file's bytes as it was when opened. Where it has been shortened since, the bytes past its
  // new end read as zeros and changedWhileRead() says so: check it once done with the bytes.
  std::span<const std::byte> bytes() const;
  bool changedWhileRead() const;

 private:
  std::vector<std::byte> read_;
  std::optional<GuardedMapping> mapped_;
};

}  // namespace drawlume
