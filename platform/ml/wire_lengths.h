#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace drawlume::ml {

// Walks the fields of the ONNX model in the open file `fd` of `size` bytes, the outermost ones and
// those of its graph, without keeping any of it, and refuses the file when a field is malformed or
// claims more bytes than its message has left. A parser sizes its buffers by those claims, so a small or sparse file
// that lies about them would cost memory before it was found out. The reason otherwise, as it
// follows the file's name: "is not a valid network file: …".
std::expected<void, std::string> checkWireLengths(int fd, std::uint64_t size);

}  // namespace drawlume::ml
