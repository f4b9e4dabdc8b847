#include "models/kit/bundle.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

namespace drawlume::modelkit {
namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string featureList(const std::vector<Feature>& features) {
  if (features.empty()) return "[]";
  std::ostringstream out;
  out << "[\n";
  for (std::size_t i = 0; i < features.size(); ++i) {
    const auto& f = features[i];
    out << "    {\n      \"name\": " << quoted(f.name) << ",\n      \"shape\": [";
    for (std::size_t d = 0; d < f.shape.size(); ++d) out << (d ? ", " : "") << f.shape[d];
    out << "]\n    }" << (i + 1 < features.size() ? "," : "") << "\n";
  }
  out << "  ]";
  return out.str();
}

std::expected<void, std::string> writeFile(const std::filesystem::path& path,
                                           const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) return std::unexpected("cannot write " + path.string());
  return {};
}

}  // namespace

std::string metadataJson(const Metadata& metadata) {
  std::ostringstream out;
  out << "{\n"
      << "  \"name\": " << quoted(metadata.name) << ",\n"
      << "  \"description\": " << quoted(metadata.description) << ",\n"
      << "  \"version\": " << quoted(metadata.version) << ",\n"
      << "  \"license\": " << quoted(metadata.license) << ",\n"
      << "  \"inputs\": " << featureList(metadata.inputs) << ",\n"
      << "  \"outputs\": " << featureList(metadata.outputs) << "\n"
      << "}\n";
  return out.str();
}

std::string serializeModel(const onnx::ModelProto& model) {
  std::string bytes;
  {
    google::protobuf::io::StringOutputStream raw(&bytes);
    google::protobuf::io::CodedOutputStream coded(&raw);
    coded.SetSerializationDeterministic(true);
    model.SerializeToCodedStream(&coded);
  }
  return bytes;
}

std::expected<std::filesystem::path, std::string> writeBundle(const std::filesystem::path& dir,
                                                              const onnx::ModelProto& model,
                                                              const Metadata& metadata) {
  if (metadata.name.empty()) return std::unexpected("a bundle needs a name");
  const auto bundle = dir / (metadata.name + ".mlmodelc");
  std::error_code error;
  std::filesystem::create_directories(bundle, error);
  if (error) return std::unexpected("cannot create " + bundle.string() + ": " + error.message());
  if (auto r = writeFile(bundle / "model.onnx", serializeModel(model)); !r) {
    return std::unexpected(r.error());
  }
  if (auto r = writeFile(bundle / "metadata.json", metadataJson(metadata)); !r) {
    return std::unexpected(r.error());
  }
  return bundle;
}

}  // namespace drawlume::modelkit
