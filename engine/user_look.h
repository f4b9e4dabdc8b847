#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace drawlume {

// A look of the user's own: a style network in the user's styles folder, either a bundle folder
// `<Name>.mlmodelc` (model.onnx and, if wanted, metadata.json) or a bare `<Name>.onnx`. What the
// network file declares (its input and output, their shapes) is read from it; how its numbers are
// meant comes from metadata.json, with the defaults below where it says nothing.
enum class UserLookKind { Sketch, Color };
enum class ValueRange { Unit, Byte };  // 0 … 1 or 0 … 255
enum class ChannelOrder { RGB, BGR };
enum class TensorLayout { NCHW, NHWC };

struct UserLook {
  std::string name;   // the file's stem: "My_Own"
  std::string title;  // what a person sees: metadata.json's title, or the name with spaces
  UserLookKind kind = UserLookKind::Color;
  std::filesystem::path source;   // the bundle folder or the .onnx file
  std::filesystem::path network;  // model.onnx of the bundle, or the .onnx file itself
  std::string input;
  std::string output;
  ValueRange range = ValueRange::Byte;
  ChannelOrder order = ChannelOrder::RGB;
  TensorLayout layout = TensorLayout::NCHW;
  int width = 0;  // the fixed input size in pixels; 0 × 0 when the network takes any size
  int height = 0;
  bool enhance = false;     // the enhancement model follows, as for the shipped looks
  bool monochrome = false;  // the monochrome finish follows

  bool anySize() const { return width == 0 || height == 0; }
};

// A file or folder in the styles folder that is not a usable look, and why, in one line.
struct RefusedLook {
  std::filesystem::path source;
  std::string reason;
};

// Describes the look at `source` from its files, within the bounds shipped bundles are held to
// (regular files, sizes, nesting, data kept in the file itself). The reason it is refused
// otherwise: a missing or damaged file, external data, a network that is not image-to-image or
// has more than one image input, a declared size beyond what the runtime can take, metadata that
// says something this program does not know.
std::expected<UserLook, std::string> describeUserLook(const std::filesystem::path& source);

// Whether `entry` in a styles folder is meant as a look: a `.mlmodelc` folder or a `.onnx` file.
bool isUserLookEntry(const std::filesystem::path& entry);

// The looks in `folder`, ordered by name, and the entries refused. A name taken by an earlier
// entry (a bundle and a bare file of one name) refuses the later one. A missing folder has none.
struct UserLooks {
  std::vector<UserLook> looks;
  std::vector<RefusedLook> refused;
};
UserLooks scanUserLooks(const std::filesystem::path& folder);

// metadata.json for `look`: its title, kind, conventions and steps, as describeUserLook reads them.
std::string userLookMetadataJson(const UserLook& look);

}  // namespace drawlume
