#include "platform/ml/network_validation.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>

#include <onnx/checker.h>

namespace drawlume::ml {

namespace {

// Bytes of one element in raw_data, for the element types a network may hold as numbers.
std::optional<std::uint64_t> elementBytes(int type) {
  switch (type) {
    case onnx::TensorProto::UINT8:
    case onnx::TensorProto::INT8:
    case onnx::TensorProto::BOOL:
      return 1;
    case onnx::TensorProto::UINT16:
    case onnx::TensorProto::INT16:
    case onnx::TensorProto::FLOAT16:
    case onnx::TensorProto::BFLOAT16:
      return 2;
    case onnx::TensorProto::FLOAT:
    case onnx::TensorProto::INT32:
    case onnx::TensorProto::UINT32:
      return 4;
    case onnx::TensorProto::DOUBLE:
    case onnx::TensorProto::INT64:
    case onnx::TensorProto::UINT64:
    case onnx::TensorProto::COMPLEX64:
      return 8;
    case onnx::TensorProto::COMPLEX128:
      return 16;
    default:
      return std::nullopt;
  }
}

// Elements stored in the typed field that holds this element type when raw_data is not used.
std::uint64_t typedElements(const onnx::TensorProto& tensor) {
  switch (tensor.data_type()) {
    case onnx::TensorProto::FLOAT:
      return static_cast<std::uint64_t>(tensor.float_data_size());
    case onnx::TensorProto::DOUBLE:
      return static_cast<std::uint64_t>(tensor.double_data_size());
    case onnx::TensorProto::INT64:
      return static_cast<std::uint64_t>(tensor.int64_data_size());
    case onnx::TensorProto::UINT32:
    case onnx::TensorProto::UINT64:
      return static_cast<std::uint64_t>(tensor.uint64_data_size());
    case onnx::TensorProto::COMPLEX64:
      return static_cast<std::uint64_t>(tensor.float_data_size()) / 2;
    case onnx::TensorProto::COMPLEX128:
      return static_cast<std::uint64_t>(tensor.double_data_size()) / 2;
    case onnx::TensorProto::STRING:
      return static_cast<std::uint64_t>(tensor.string_data_size());
    default:
      return static_cast<std::uint64_t>(tensor.int32_data_size());
  }
}

std::expected<void, std::string> checkTensor(const onnx::TensorProto& tensor) {
  const std::string name = "tensor '" + tensor.name() + "'";
  if (tensor.data_location() == onnx::TensorProto::EXTERNAL || tensor.external_data_size() > 0) {
    return std::unexpected(name + " keeps its data in another file");
  }
  std::uint64_t elements = 1;
  for (const std::int64_t dimension : tensor.dims()) {
    if (dimension < 0 ||
        __builtin_mul_overflow(elements, static_cast<std::uint64_t>(dimension), &elements)) {
      return std::unexpected(name + " has an impossible shape");
    }
  }
  if (tensor.has_raw_data()) {
    const auto bytes = elementBytes(tensor.data_type());
    std::uint64_t expected = 0;
    if (!bytes || __builtin_mul_overflow(elements, *bytes, &expected) ||
        tensor.raw_data().size() != expected) {
      return std::unexpected(name + " holds " + std::to_string(tensor.raw_data().size()) +
                             " bytes, not what its shape needs");
    }
    return {};
  }
  if (typedElements(tensor) != elements) {
    return std::unexpected(name + " holds a different number of values than its shape needs");
  }
  return {};
}

}  // namespace

std::expected<void, std::string> validateNetwork(const onnx::ModelProto& model) {
  // Constants first: the checker would go looking for data kept in another file.
  for (const auto& tensor : model.graph().initializer()) {
    if (auto checked = checkTensor(tensor); !checked) return checked;
  }
  for (const auto& node : model.graph().node()) {
    for (const auto& attribute : node.attribute()) {
      if (!attribute.has_t()) continue;
      if (auto checked = checkTensor(attribute.t()); !checked) return checked;
    }
  }
  // The checker reads registries of operator schemas that onnx fills on first use without a lock
  // of its own, so two networks checked at once (a look loading while the thumbnail of a user's
  // look is made) are checked one after the other.
  static std::mutex checking;
  const std::lock_guard lock(checking);
  try {
    onnx::checker::check_model(model);
  } catch (const std::exception& exception) {
    // The checker's reasons run over several lines; errors here are one.
    std::string reason = exception.what();
    std::ranges::replace(reason, '\n', ' ');
    while (!reason.empty() && reason.back() == ' ') reason.pop_back();
    return std::unexpected(std::move(reason));
  }
  return {};
}

}  // namespace drawlume::ml
