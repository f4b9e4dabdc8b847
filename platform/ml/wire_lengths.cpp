#include "platform/ml/wire_lengths.h"

#include <array>
#include <cerrno>
#include <optional>

#include <unistd.h>

namespace drawlume::ml {

namespace {

// Reads a file forwards through a small window, so that skipping a long field costs nothing.
class ForwardReader {
 public:
  ForwardReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

  std::uint64_t offset() const { return offset_; }
  void skip(std::uint64_t bytes) { offset_ += bytes; }

  // The next byte; none at the end of the file or when it cannot be read.
  std::optional<std::uint8_t> byte() {
    if (offset_ >= size_) return std::nullopt;
    if (offset_ < windowStart_ || offset_ >= windowStart_ + windowLength_) {
      ssize_t count = -1;
      do {
        count = ::pread(fd_, window_.data(), window_.size(), static_cast<off_t>(offset_));
      } while (count < 0 && errno == EINTR);
      if (count <= 0) return std::nullopt;
      windowStart_ = offset_;
      windowLength_ = static_cast<std::uint64_t>(count);
    }
    return window_[offset_++ - windowStart_];
  }

  std::optional<std::uint64_t> varint() {
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const auto next = byte();
      if (!next) return std::nullopt;
      value |= std::uint64_t{*next & 0x7fu} << shift;
      if ((*next & 0x80u) == 0) return value;
    }
    return std::nullopt;
  }

 private:
  int fd_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
  std::array<std::uint8_t, 64 * 1024> window_{};
  std::uint64_t windowStart_ = 0;
  std::uint64_t windowLength_ = 0;
};

// Protocol-buffer wire types.
enum WireType : std::uint64_t { kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kFixed32 = 5 };

// The field of an ONNX model that holds its graph, nearly all of the file.
constexpr std::uint64_t kGraphField = 7;

std::expected<void, std::string> invalid(const std::string& why) {
  return std::unexpected("is not a valid network file: " + why);
}

// Walks the fields that end at `end`; inside the model's outermost message the graph is walked
// too, since junk in it would otherwise be read whole before a parser found it out.
std::expected<void, std::string> walkFields(ForwardReader& reader, std::uint64_t end,
                                            bool outermost) {
  while (reader.offset() < end) {
    const auto tag = reader.varint();
    if (!tag || (*tag >> 3) == 0) return invalid("a field has no valid number");
    std::uint64_t length = 0;
    switch (*tag & 7) {
      case kVarint:
        if (!reader.varint()) return invalid("a number is cut short");
        continue;
      case kFixed64:
        length = 8;
        break;
      case kFixed32:
        length = 4;
        break;
      case kLengthDelimited: {
        const auto declared = reader.varint();
        if (!declared) return invalid("a length is cut short");
        length = *declared;
        break;
      }
      default:
        return invalid("a field has an unknown wire type");
    }
    const std::uint64_t left = end > reader.offset() ? end - reader.offset() : 0;
    if (length > left) {
      return invalid("a field claims " + std::to_string(length) + " bytes, " +
                     std::to_string(left) + " are left");
    }
    if (outermost && *tag == (kGraphField << 3 | kLengthDelimited)) {
      if (auto graph = walkFields(reader, reader.offset() + length, false); !graph) return graph;
    } else {
      reader.skip(length);
    }
  }
  if (reader.offset() > end) return invalid("a field runs past the end of its message");
  return {};
}

}  // namespace

std::expected<void, std::string> checkWireLengths(int fd, std::uint64_t size) {
  ForwardReader reader(fd, size);
  return walkFields(reader, size, true);
}

}  // namespace drawlume::ml
