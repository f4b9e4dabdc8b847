/*
 * Encodes an ONNX model in memory, writes it and its metadata into a temporary sibling folder, and
 * moves that folder to the bundle's name with one rename. Failures come back as std::expected
 * messages, and a failed step stops the ones that would build on it. Once the staging folder
 * exists, writeBundle has to clear whatever is left at that path, on success and on failure alike.
 */
#include "models/kit/bundle.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>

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
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass
        // as below 0x20 and be escaped. Two hex digits are enough here, as 0x1F gives 001f.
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

// The indentation assumes the list is the value of a top-level key, as in metadataJson.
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
  // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows in
  // the state tested below. A failed open is caught by the same test.
  file.close();
  if (!file) return std::unexpected("cannot write " + path.string());
  return {};
}

// A folder beside the bundle that the new files are written into first; its name does not end in
// ".mlmodelc", so nothing that looks for bundles ever picks up a half-written one.
std::expected<std::filesystem::path, std::string> makeStagingFolder(
    const std::filesystem::path& bundle) {
  std::string name = ".";
  name += bundle.filename().string();
  name += ".new-XXXXXX";
  // The bundle's own parent is used because a rename cannot cross file systems. mkdtemp replaces
  // the X characters in place, so pattern holds the real name afterwards.
  std::string pattern = (bundle.parent_path() / name).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return std::unexpected("cannot create a folder beside " + bundle.string() + ": " +
                           std::generic_category().message(errno));
  }
  return std::filesystem::path(pattern);
}

// Puts the staged folder in the bundle's place in one step, so a reader sees either the old
// network and metadata or the new pair, never one of each. The old bundle, if any, ends up in the
// staging folder's place.
std::expected<void, std::string> publishFolder(const std::filesystem::path& staged,
                                               const std::filesystem::path& bundle) {
  std::error_code error;
  const bool replacing = std::filesystem::exists(bundle, error);
  // An exchange needs both paths to exist. The other flag makes the rename fail if something has
  // appeared at the target since the check.
  const int flags = replacing ? RENAME_EXCHANGE : RENAME_NOREPLACE;
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, bundle.c_str(), flags) != 0) {
    return std::unexpected("cannot put " + bundle.string() + " in place: " +
                           std::generic_category().message(errno));
  }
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

std::expected<std::string, std::string> serializeModel(const onnx::ModelProto& model) {
  std::string bytes;
  bool written = false;
  {
    // The inner scope must close before bytes is returned: destroying the coded stream gives back
    // unused buffer space, and until then the string can be longer than the data.
    google::protobuf::io::StringOutputStream raw(&bytes);
    google::protobuf::io::CodedOutputStream coded(&raw);
    coded.SetSerializationDeterministic(true);
    written = model.SerializeToCodedStream(&coded) && !coded.HadError();
  }
  if (!written) return std::unexpected("cannot serialise the network of " + model.graph().name());
  return bytes;
}

std::expected<std::filesystem::path, std::string> writeBundle(const std::filesystem::path& dir,
                                                              const onnx::ModelProto& model,
                                                              const Metadata& metadata) {
  if (metadata.name.empty()) return std::unexpected("a bundle needs a name");
  // Encoding comes before any disk access, so a network that cannot be encoded leaves no folders
  // behind.
  const auto network = serializeModel(model);
  if (!network) return std::unexpected(network.error());
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return std::unexpected("cannot create " + dir.string() + ": " + error.message());
  const auto bundle = dir / (metadata.name + ".mlmodelc");
  const auto staged = makeStagingFolder(bundle);
  if (!staged) return std::unexpected(staged.error());
  auto written = writeFile(*staged / "model.onnx", *network);
  if (written) written = writeFile(*staged / "metadata.json", metadataJson(metadata));
  if (written) written = publishFolder(*staged, bundle);
  // After a swap the staging folder holds the old bundle; after a failure, the partial new one.
  std::filesystem::remove_all(*staged, error);
  // Clean-up errors stay in the separate error code, so they do not turn a published bundle into a
  // failure. After a first-time publish the staging path is already gone.
  if (!written) return std::unexpected(written.error());
  return bundle;
}

}  // namespace drawlume::modelkit
