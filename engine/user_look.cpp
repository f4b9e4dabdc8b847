/*
 * Turns network files in a folder into UserLook descriptions, without running the networks.
 * scanUserLooks collects and sorts the candidates and calls describeUserLook on each; that lays
 * the optional metadata.json over the defaults first, then reads the network's signature and fills
 * in its input, output, layout and size. The order matters, because readSignature relies on the
 * layout and size that the metadata declared. Failures travel upwards as short reasons, which the
 * scan collects beside the usable looks. userLookMetadataJson goes the other way and writes
 * settings in the spelling readSettings accepts.
 */
#include "engine/user_look.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <system_error>

#include <opencv2/core.hpp>

#include "platform/ml/bundle_file.h"
#include "platform/ml/model.h"
#include "platform/ml/model_description.h"
#include "platform/ml/wire_lengths.h"

namespace drawlume {

namespace {

using Described = std::expected<UserLook, std::string>;

constexpr std::string_view kBundleExtension = ".mlmodelc";
constexpr std::string_view kNetworkExtension = ".onnx";

// Negative dimensions are the ones the file leaves open and show as a question mark: {1, 3, -1,
// -1} becomes "1×3×?×?".
std::string shapeText(const std::vector<int>& shape) {
  std::string text;
  for (const int dimension : shape) {
    text += (text.empty() ? "" : "×") + (dimension < 0 ? std::string("?") : std::to_string(dimension));
  }
  return text;
}

// "My_Own_Look" → "My Own Look".
std::string titleFromName(std::string name) {
  std::ranges::replace(name, '_', ' ');
  return name;
}

// One text setting of metadata.json: absent, one of `choices`, or a reason to refuse.
template <class T>
std::expected<std::optional<T>, std::string> choice(
    const cv::FileNode& node, std::string_view key,
    std::initializer_list<std::pair<std::string_view, T>> choices) {
  // An absent setting is a success without a value, which lets readSettings keep the default; a
  // value of the wrong kind, such as a number, matches no choice and ends in the error below.
  if (node.empty()) return std::nullopt;
  std::string allowed;
  for (const auto& [text, value] : choices) {
    if (node.isString() && static_cast<std::string>(node) == text) return value;
    // The list is complete by the time the error needs it, since that is reached only after all
    // choices have failed to match.
    allowed += (allowed.empty() ? "" : ", ") + std::string(text);
  }
  return std::unexpected(std::string(key) + " must be one of " + allowed);
}

std::expected<std::optional<bool>, std::string> flag(const cv::FileNode& node,
                                                     std::string_view key) {
  if (node.empty()) return std::nullopt;
  // OpenCV's JSON reader delivers true and false as the integers 1 and 0, hence the test for an
  // integer.
  if (!node.isInt()) return std::unexpected(std::string(key) + " must be true or false");
  return static_cast<int>(node) != 0;
}

// "any", or "WxH" with whole numbers of pixels.
std::expected<std::optional<std::pair<int, int>>, std::string> declaredSize(
    const cv::FileNode& node) {
  const auto wrong = std::unexpected(std::string("size must be \"any\" or like \"224x224\""));
  if (node.empty()) return std::nullopt;
  if (!node.isString()) return wrong;
  const std::string text = node;
  // 0 × 0 stands for any size, the same convention as UserLook::width and height, so it can be
  // passed on unchanged.
  if (text == "any") return std::pair{0, 0};
  const auto cross = text.find('x');
  if (cross == std::string::npos) return wrong;
  int width = 0;
  int height = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that is not part of the number, so both end pointers
  // are compared as well: "224x224px" parses two numbers but is refused because the second stops
  // before the end. A number too large for int comes back as an error, and "0x224" fails the lower
  // bound.
  const auto [widthEnd, widthError] = std::from_chars(text.data(), text.data() + cross, width);
  const auto [heightEnd, heightError] = std::from_chars(text.data() + cross + 1, end, height);
  if (widthError != std::errc() || heightError != std::errc() || widthEnd != text.data() + cross ||
      heightEnd != end || width < 1 || height < 1) {
    return wrong;
  }
  return std::pair{width, height};
}

// What metadata.json says about the network's shape, to be checked against the file.
struct Declared {
  // Whether the metadata named a layout; the value itself is already in the look. Without this
  // flag a declared NCHW could not be told from the default.
  bool layout = false;
  std::optional<std::pair<int, int>> size;  // 0 × 0 for any size
};

// What metadata.json says, laid over `look`; the reason when it says something unknown.
std::expected<Declared, std::string> readSettings(const std::string& json, UserLook& look) {
  // MEMORY makes OpenCV take the string as the content to parse and not as a file name. Broken
  // JSON can also surface as a cv::Exception, which describeUserLook catches.
  cv::FileStorage storage(json, cv::FileStorage::READ | cv::FileStorage::MEMORY |
                                    cv::FileStorage::FORMAT_JSON);
  if (!storage.isOpened()) return std::unexpected(std::string("is not valid JSON"));
  if (const auto title = storage["title"]; title.isString() && !title.string().empty()) {
    look.title = title.string();
  }
  const auto kind = choice<UserLookKind>(storage["kind"], "kind",
                                         {{"sketch", UserLookKind::Sketch},
                                          {"colour", UserLookKind::Color},
                                          {"color", UserLookKind::Color}});
  const auto range = choice<ValueRange>(storage["range"], "range",
                                        {{"0-1", ValueRange::Unit}, {"0-255", ValueRange::Byte}});
  const auto order = choice<ChannelOrder>(storage["channels"], "channels",
                                          {{"RGB", ChannelOrder::RGB}, {"BGR", ChannelOrder::BGR}});
  const auto layout = choice<TensorLayout>(
      storage["layout"], "layout", {{"NCHW", TensorLayout::NCHW}, {"NHWC", TensorLayout::NHWC}});
  const auto enhance = flag(storage["enhance"], "enhance");
  const auto monochrome = flag(storage["monochrome"], "monochrome");
  const auto declared = declaredSize(storage["size"]);
  // Collects the error of each setting, or null where it was read, and reports the first in this
  // order, so one mistake is named at a time. The settings below are applied only when none has
  // failed, which is what makes dereferencing them valid.
  for (const auto* error : {kind ? nullptr : &kind.error(), range ? nullptr : &range.error(),
                            order ? nullptr : &order.error(), layout ? nullptr : &layout.error(),
                            enhance ? nullptr : &enhance.error(),
                            monochrome ? nullptr : &monochrome.error(),
                            declared ? nullptr : &declared.error()}) {
    if (error) return std::unexpected(*error);
  }
  look.kind = kind->value_or(look.kind);
  look.range = range->value_or(look.range);
  look.order = order->value_or(look.order);
  look.enhance = enhance->value_or(look.enhance);
  look.monochrome = monochrome->value_or(look.monochrome);
  if (*layout) look.layout = **layout;
  // The size is not written to the look here, because readSignature still has to weigh it against
  // the network's own shape and the size limit.
  return Declared{layout->has_value(), *declared};
}

// The layout a 4-D image shape has, from where its three channels are; none for neither.
std::optional<TensorLayout> layoutOf(const std::vector<int>& shape) {
  if (shape.size() != 4) return std::nullopt;
  // {1, 3, 224, 224} is NCHW and {1, 224, 224, 3} is NHWC. If both places hold 3, NCHW wins. Open
  // channel dimensions give no answer, so such a network needs its layout in metadata.json.
  if (shape[1] == 3) return TensorLayout::NCHW;
  if (shape[3] == 3) return TensorLayout::NHWC;
  return std::nullopt;
}

// Whether `shape` can be one picture in `layout`: four dimensions, one image, three channels
// (dimensions the file leaves open count as fitting).
bool isPicture(const std::vector<int>& shape, TensorLayout layout) {
  // An open batch dimension is negative and passes, as does 1; a fixed batch of 2 or more does
  // not.
  if (shape.size() != 4 || shape[0] > 1) return false;
  const int channels = layout == TensorLayout::NCHW ? shape[1] : shape[3];
  return channels == 3 || channels < 0;
}

// The network's input and output, layout and size, checked against what a look can use.
std::expected<void, std::string> readSignature(const ml::GraphSignature& graph, UserLook& look,
                                               const Declared& declared) {
  const auto notImageToImage = [](const std::string& why) {
    return std::unexpected("is not an image-to-image network: " + why);
  };
  // Image inputs are counted before the general check so that a network with several of them gets
  // its own, more exact reason.
  const auto images = std::ranges::count_if(
      graph.inputs, [](const ml::FeatureDescription& input) { return input.shape.size() == 4; });
  if (images > 1) return std::unexpected(std::string("has more than one image input"));
  if (graph.inputs.size() != 1 || images != 1) {
    return notImageToImage("it takes " + std::to_string(graph.inputs.size()) +
                           " inputs and none is a picture");
  }
  // Past the checks above there is exactly one input and it has four dimensions, so front() and
  // the shape indices used below are in range.
  const auto& input = graph.inputs.front();
  // A declared layout takes precedence over detection, but the input still has to fit it in the
  // check that follows.
  if (!declared.layout) {
    const auto found = layoutOf(input.shape);
    if (!found) return notImageToImage("its input " + shapeText(input.shape) + " has no 3 channels");
    look.layout = *found;
  }
  if (!isPicture(input.shape, look.layout)) {
    return notImageToImage("its input " + shapeText(input.shape) + " is not one RGB picture");
  }
  // The first output that fits the input's layout is taken and further outputs are ignored. A
  // network whose output uses the other layout finds no match here.
  const auto output = std::ranges::find_if(graph.outputs, [&look](const auto& candidate) {
    return isPicture(candidate.shape, look.layout);
  });
  if (output == graph.outputs.end()) return notImageToImage("no output is a picture");
  look.input = input.name;
  look.output = output->name;
  const bool nchw = look.layout == TensorLayout::NCHW;
  const int height = input.shape[nchw ? 2 : 1];
  const int width = input.shape[nchw ? 3 : 2];
  // A size from metadata.json comes first. Otherwise the file's own size counts only if both sides
  // are fixed: {1, 3, 512, 512} gives 512 × 512, while {1, 3, -1, 512} gives 0 × 0, any size.
  const auto [fixedWidth, fixedHeight] =
      declared.size.value_or(height > 0 && width > 0 ? std::pair{width, height} : std::pair{0, 0});
  if (fixedWidth > ml::kMaxInputSide || fixedHeight > ml::kMaxInputSide) {
    return std::unexpected("declares an input of " + shapeText({fixedWidth, fixedHeight}) +
                           " pixels, larger than " +
                           shapeText({ml::kMaxInputSide, ml::kMaxInputSide}));
  }
  look.width = fixedWidth;
  look.height = fixedHeight;
  return {};
}

std::string_view rangeText(ValueRange range) { return range == ValueRange::Unit ? "0-1" : "0-255"; }

// A JSON string literal of `text`.
std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      json.push_back('\\');
      // Quotes and backslashes would end or distort the literal, so they are escaped.
      json.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Control characters are not allowed raw in JSON strings, so a line break in a title becomes
      // a space. The cast to unsigned matters: where char is signed, the bytes of UTF-8 letters
      // such as "é" are negative and would be replaced as well.
      json.push_back(' ');
    } else {
      json.push_back(c);
    }
  }
  return json + "\"";
}

}  // namespace

bool isUserLookEntry(const std::filesystem::path& entry) {
  // Only the name is looked at, and case counts: "Ink.ONNX" is passed over. Whether a bundle
  // really is a folder is left to describeUserLook, so that a wrong one is reported and not
  // silently skipped.
  const auto extension = entry.extension();
  return extension == kBundleExtension || extension == kNetworkExtension;
}

std::expected<UserLook, std::string> describeUserLook(const std::filesystem::path& source) {
  UserLook look;
  look.source = source;
  look.name = source.stem().string();
  look.title = titleFromName(look.name);
  std::error_code error;
  const bool bundle = source.extension() == kBundleExtension;
  // The overload with an error code returns false when the path cannot be examined, so that case
  // is refused here without an exception.
  if (bundle && !std::filesystem::is_directory(source, error)) {
    return std::unexpected(std::string("is not a folder"));
  }
  if (!bundle && source.extension() != kNetworkExtension) {
    return std::unexpected(std::string("is neither a .mlmodelc folder nor a .onnx file"));
  }
  look.network = bundle ? source / "model.onnx" : source;

  Declared declared;
  // symlink_status does not follow links, so a metadata.json that is a link to nothing still
  // counts as present and goes to readMetadataText, where plain exists would treat it as absent
  // and use the defaults.
  if (bundle && std::filesystem::exists(std::filesystem::symlink_status(source / "metadata.json"))) {
    const auto json = ml::readMetadataText(source / "metadata.json");
    if (!json) return std::unexpected(json.error().message);
    try {
      auto read = readSettings(*json, look);
      if (!read) return std::unexpected("metadata.json: " + read.error());
      declared = *read;
    } catch (const cv::Exception&) {
      return std::unexpected(std::string("metadata.json is not valid JSON"));
    }
  }
  const auto bytes = ml::readBundleFile(look.network, ml::kMaxNetworkBytes, ml::checkWireLengths);
  if (!bytes) return std::unexpected(bytes.error().message);
  // The signature is read from the bytes already in memory, so what was checked and what is
  // described are the same data even if the file changes meanwhile.
  const auto graph = ml::readGraphSignature(*bytes, look.network.string());
  if (!graph) return std::unexpected(graph.error().message);
  if (auto read = readSignature(*graph, look, declared); !read) {
    return std::unexpected(read.error());
  }
  return look;
}

UserLooks scanUserLooks(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> entries;
  std::error_code error;
  // Stepping with an error code keeps a missing or unreadable folder from throwing: the loop does
  // not start and the result is empty. An error midway ends the listing with the entries gathered
  // so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (isUserLookEntry(it->path())) entries.push_back(it->path());
  }
  // A bundle comes before a bare file of the same name.
  std::ranges::sort(entries, [](const auto& a, const auto& b) {
    // false sorts before true, which puts the bundle first. Directory order is unspecified, so
    // without the sort the winner among equal names could vary.
    return std::pair(a.stem(), a.extension() != kBundleExtension) <
           std::pair(b.stem(), b.extension() != kBundleExtension);
  });
  UserLooks found;
  std::set<std::string> names;
  for (const auto& entry : entries) {
    // The set holds the names of accepted looks alone. If Ink.mlmodelc is refused, Ink.onnx still
    // gets its turn; if the bundle was accepted, the bare file is refused without being read.
    if (names.contains(entry.stem().string())) {
      found.refused.push_back({entry, "has the name of another look in the folder"});
      continue;
    }
    auto look = describeUserLook(entry);
    if (!look) {
      found.refused.push_back({entry, look.error()});
      continue;
    }
    names.insert(look->name);
    found.looks.push_back(std::move(*look));
  }
  return found;
}

// Defaults are written out too, so the text states each convention in full. The names of input and
// output are left out, as they are read from the network again.
std::string userLookMetadataJson(const UserLook& look) {
  std::string json = "{\n";
  json += "  \"title\": " + jsonString(look.title) + ",\n";
  json += std::string("  \"kind\": \"") + (look.kind == UserLookKind::Sketch ? "sketch" : "colour") +
          "\",\n";
  json += "  \"range\": \"" + std::string(rangeText(look.range)) + "\",\n";
  json += std::string("  \"channels\": \"") + (look.order == ChannelOrder::RGB ? "RGB" : "BGR") +
          "\",\n";
  json += std::string("  \"layout\": \"") + (look.layout == TensorLayout::NCHW ? "NCHW" : "NHWC") +
          "\",\n";
  json += "  \"size\": \"" +
          (look.anySize() ? std::string("any")
                          : std::to_string(look.width) + "x" + std::to_string(look.height)) +
          "\",\n";
  json += std::string("  \"enhance\": ") + (look.enhance ? "true" : "false") + ",\n";
  // The last setting closes the object and has no comma after it; a new one belongs above it,
  // since strict JSON does not allow a trailing comma.
  json += std::string("  \"monochrome\": ") + (look.monochrome ? "true" : "false") + "\n}\n";
  return json;
}

}  // namespace drawlume
