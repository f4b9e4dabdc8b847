#pragma once

#include <expected>
#include <string>

#include <onnx/onnx_pb.h>

namespace drawlume::ml {

// Whether a parsed network is safe to hand to OpenCV's importer, which trusts what it reads: the
// network must pass ONNX's own validity rules (every node reads tensors defined before it, known
// operators, well-typed attributes), and every constant tensor must hold exactly the data its
// dimensions promise, stored in the file itself. The reason otherwise.
std::expected<void, std::string> validateNetwork(const onnx::ModelProto& model);

}  // namespace drawlume::ml
