#include "cli/commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <system_error>
#include <utility>

#include "cli/contact_sheet.h"
#include "cli/failures.h"
#include "cli/json.h"
#include "cli/render.h"
#include "cli/result_names.h"
#include "engine/buffer_conversions.h"
#include "engine/model_wrappers.h"
#include "platform/imaging/codec.h"
#include "platform/imaging/printable_name.h"

namespace drawlume::cli {

namespace {

constexpr const char* kExists = "already exists (use --force to replace it)";
// The codec's reason when ExistingFile::Keep finds a file at the target.
constexpr std::string_view kCodecExists = "already exists";

void reportError(const std::filesystem::path& file, const std::string& reason) {
  std::cerr << "drawlume-cli: " << printableName(file.native()) << ": " << reason << '\n';
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// Refuses, before any work is done, to write over an input or over a file the user already has.
// Only a check: a file may still appear before the result is written, which writeResult handles.
std::expected<void, std::string> checkOutput(const std::filesystem::path& output,
                                             const std::vector<std::filesystem::path>& inputs,
                                             bool force) {
  for (const auto& input : inputs) {
    if (sameFile(output, input)) return std::unexpected(std::string("would overwrite an input"));
  }
  std::error_code error;
  if (!force && std::filesystem::exists(output, error)) return std::unexpected(std::string(kExists));
  return {};
}

// Publishes a finished picture. Without --force a file that is at `output` by then, however it got
// there, is kept and the write fails; the codec decides that in the same step as it publishes.
std::expected<void, std::string> writeResult(const Image& image,
                                             const std::filesystem::path& output, int quality,
                                             bool force) {
  auto written = withoutExceptions([&] {
    return encodeImageFile(image, output, quality,
                           force ? ExistingFile::Replace : ExistingFile::Keep);
  });
  if (!written && !force && written.error() == kCodecExists) {
    return std::unexpected(std::string(kExists));
  }
  return written;
}

std::expected<ImagePtr, std::string> readPicture(const std::filesystem::path& input) {
  return withoutExceptions([&] { return decodeImageFile(input); });
}

// The look at `detail`, mixed with the photo as `mix` says, with its name in front of any reason
// it failed.
std::expected<ImagePtr, std::string> applyLook(const Look& look, const ImagePtr& photo,
                                               DetailLevel detail, const LookMix& mix,
                                               const ml::BundleLocator& locator) {
  auto result = withoutExceptions([&] { return renderLook(look, photo, locator, detail); });
  if (result) result = applyLookMix(photo, *result, mix);
  if (!result) return std::unexpected(describeLook(look) + ": " + result.error());
  return result;
}

int printText(const char* text) {
  std::cout << text;
  return kSuccess;
}

// One look as a member of `list --json`'s "looks" array.
std::string lookJson(const Look& look) {
  const std::string name = look.name.empty() ? "null" : jsonString(look.name);
  const std::string index = look.kind == LookKind::Noir ? "null" : std::to_string(look.index);
  return "{\"look\": " + jsonString(lookKey(look)) +
         ", \"kind\": " + jsonString(lookKindName(look.kind)) + ", \"index\": " + index +
         ", \"name\": " + name + ", \"file\": " + jsonString(lookFileStem(look)) +
         ", \"title\": " + jsonString(lookTitle(look)) +
         ", \"description\": " + jsonString(lookDescription(look)) + "}";
}

int listLooks(const ListCommand& command) {
  const auto looks = allLooks();
  if (!command.json) {
    // Three columns, each as wide as its longest entry: the key, the name, the title.
    std::size_t keyWidth = 0;
    std::size_t nameWidth = 0;
    for (const Look& look : looks) {
      keyWidth = std::max(keyWidth, lookKey(look).size());
      nameWidth = std::max(nameWidth, look.name.size());
    }
    for (const Look& look : looks) {
      const std::string key = lookKey(look);
      std::cout << key << std::string(keyWidth - key.size() + 2, ' ') << look.name
                << std::string(nameWidth - look.name.size() + 2, ' ') << lookTitle(look) << '\n';
    }
    return kSuccess;
  }
  std::cout << "{\"looks\": [";
  for (std::size_t i = 0; i < looks.size(); ++i) {
    std::cout << (i == 0 ? "\n  " : ",\n  ") << lookJson(looks[i]);
  }
  std::cout << "\n]}\n";
  return kSuccess;
}

int applyOne(const ApplyCommand& command, const ml::BundleLocator& locator) {
  if (!hasEncodableExtension(command.output)) {
    reportError(command.output, "unsupported output format (use .jpg, .png or .webp)");
    return kWrongUsage;
  }
  if (auto checked = checkOutput(command.output, {command.input}, command.force); !checked) {
    reportError(command.output, checked.error());
    return kUnusable;
  }
  const auto photo = readPicture(command.input);
  if (!photo) {
    reportError(command.input, photo.error());
    return kUnusable;
  }
  const auto result =
      applyLook(command.look, *photo, command.detail, command.mix, locator);
  if (!result) {
    reportError(command.input, result.error());
    return kUnusable;
  }
  if (auto written = writeResult(**result, command.output, kDefaultEncodeQuality, command.force);
      !written) {
    reportError(command.output, written.error());
    return kUnusable;
  }
  return kSuccess;
}

// The files one input's results go to: one per look in the order of `looks`, then the sheet.
std::vector<std::filesystem::path> resultFiles(const std::filesystem::path& folder,
                                               const std::string& name,
                                               const std::vector<Look>& looks) {
  std::vector<std::filesystem::path> files;
  for (const Look& look : looks) files.push_back(folder / (name + "-" + lookFileStem(look) + ".jpg"));
  files.push_back(folder / (name + "-sheet.jpg"));
  return files;
}

// Every look of one photo plus its contact sheet. Each result is written as soon as it is made and
// only its thumbnail is kept, so memory stays near that of one look. The first failure stops this
// photo only.
int applyAllToOne(const std::filesystem::path& input, const std::vector<std::filesystem::path>& files,
                  const std::vector<Look>& looks, const ApplyAllCommand& command,
                  const ml::BundleLocator& locator) {
  const auto photo = readPicture(input);
  if (!photo) {
    reportError(input, photo.error());
    return kUnusable;
  }
  std::vector<SheetEntry> sheet;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const auto result = applyLook(looks[i], *photo, command.detail, command.mix, locator);
    if (!result) {
      reportError(input, result.error());
      return kUnusable;
    }
    if (auto written = writeResult(**result, files[i], kDefaultEncodeQuality, command.force);
        !written) {
      reportError(files[i], written.error());
      return kUnusable;
    }
    const auto thumbnail =
        withoutExceptions([&] { return makeSheetCell(**result, kDefaultSheetCell); });
    if (!thumbnail) {
      reportError(input, describeLook(looks[i]) + ": " + thumbnail.error());
      return kUnusable;
    }
    sheet.push_back({lookKey(looks[i]) + " " + lookTitle(looks[i]), *thumbnail});
  }
  const auto& sheetFile = files.back();
  const auto laidOut = withoutExceptions(
      [&] { return makeContactSheet(sheet, kDefaultSheetColumns, kDefaultSheetCell); });
  if (!laidOut) {
    reportError(sheetFile, laidOut.error());
    return kUnusable;
  }
  if (auto written = writeResult(**laidOut, sheetFile, kDefaultEncodeQuality, command.force);
      !written) {
    reportError(sheetFile, written.error());
    return kUnusable;
  }
  std::cout << input.string() << ": " << looks.size() << " looks and the contact sheet "
            << sheetFile.string() << '\n';
  return kSuccess;
}

int applyAll(const ApplyAllCommand& command, const ml::BundleLocator& locator) {
  std::error_code error;
  std::filesystem::create_directories(command.outputFolder, error);
  if (error || !std::filesystem::is_directory(command.outputFolder, error)) {
    reportError(command.outputFolder, "is not a folder that can be written");
    return kUnusable;
  }
  const auto looks = allLooks();
  const auto names = resultNames(command.inputs);
  std::vector<std::vector<std::filesystem::path>> files;
  for (const auto& name : names) {
    files.push_back(resultFiles(command.outputFolder, name, looks));
    for (const auto& file : files.back()) {
      if (auto checked = checkOutput(file, command.inputs, command.force); !checked) {
        reportError(file, checked.error());
        return kUnusable;
      }
    }
  }
  int status = kSuccess;
  for (std::size_t i = 0; i < command.inputs.size(); ++i) {
    if (applyAllToOne(command.inputs[i], files[i], looks, command, locator) != kSuccess) {
      status = kUnusable;
    }
  }
  return status;
}

// Decodes one picture at a time and keeps only its thumbnail.
int makeSheet(const SheetCommand& command) {
  if (!hasEncodableExtension(command.output)) {
    reportError(command.output, "unsupported output format (use .jpg, .png or .webp)");
    return kWrongUsage;
  }
  if (auto checked = checkOutput(command.output, command.inputs, command.force); !checked) {
    reportError(command.output, checked.error());
    return kUnusable;
  }
  std::vector<SheetEntry> entries;
  for (const auto& input : command.inputs) {
    const auto thumbnail = withoutExceptions([&]() -> std::expected<ImagePtr, std::string> {
      const auto picture = decodeImageFile(input);
      if (!picture) return std::unexpected(picture.error());
      return makeSheetCell(**picture, command.cell);
    });
    if (!thumbnail) {
      reportError(input, thumbnail.error());
      return kUnusable;
    }
    entries.push_back({input.stem().string(), *thumbnail});
  }
  const auto sheet =
      withoutExceptions([&] { return makeContactSheet(entries, command.columns, command.cell); });
  if (!sheet) {
    reportError(command.output, sheet.error());
    return kUnusable;
  }
  if (auto written = writeResult(**sheet, command.output, command.quality, command.force);
      !written) {
    reportError(command.output, written.error());
    return kUnusable;
  }
  return kSuccess;
}

// A smooth colour ramp of the model's input size, so every model sees real variation.
std::shared_ptr<PixelBuffer> probeInput(int width, int height) {
  cv::Mat ramp(height, width, CV_8UC4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ramp.at<cv::Vec4b>(y, x) = {static_cast<uchar>(255 * x / width),
                                  static_cast<uchar>(255 * y / height),
                                  static_cast<uchar>(255 - 255 * x / width), 255};
    }
  }
  const Image image(std::make_shared<const Bitmap>(std::move(ramp), true));
  return makePixelBuffer(image, width, height, PixelFormat::ARGB32, ColorSpace::DeviceRGB,
                         BitmapLayout::NoneSkipFirst);
}

// The model's report line: its input and output sizes and how long one prediction took.
template <class Wrapper>
std::expected<std::string, std::string> probeModel(const ml::BundleLocator& locator) {
  const auto model = Wrapper::load(ml::ModelConfiguration{}, locator);
  if (!model) return std::unexpected(model.error().message);
  const auto& shape = model->model.description().inputs.front().shape;
  const auto start = std::chrono::steady_clock::now();
  const auto image = model->predictImage(probeInput(shape[3], shape[2]));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (!image) return std::unexpected(image.error().message);
  char line[160];
  std::snprintf(line, sizeof line, "%-45s %4d×%-4d → %4d×%-4d %6lld ms",
                std::string(Wrapper::name).c_str(), shape[3], shape[2], (*image)->width(),
                (*image)->height(),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
  return std::string(line);
}

template <class Wrapper>
bool checkModel(const ml::BundleLocator& locator) {
  const auto checked = withoutExceptions([&] { return probeModel<Wrapper>(locator); });
  if (!checked) {
    reportError(std::string(Wrapper::name), checked.error());
    return false;
  }
  std::cout << *checked << '\n';
  return true;
}

int checkModels(const ml::BundleLocator& locator) {
  // Every model is checked, in the look table's order, even after one fails.
  bool allGood = true;
  [&]<std::size_t... index>(std::index_sequence<index...>) {
    ((allGood = checkModel<StyleModel<index>>(locator) && allGood), ...);
  }(std::make_index_sequence<kStyleModelNames.size()>{});
  allGood = checkModel<enhance>(locator) && allGood;
  return allGood ? kSuccess : kUnusable;
}

}  // namespace

int runCommand(const Command& command, const ml::BundleLocator& locator) {
  return std::visit(
      [&locator](const auto& which) -> int {
        using T = std::decay_t<decltype(which)>;
        if constexpr (std::is_same_v<T, HelpCommand>) return printText(kUsage);
        if constexpr (std::is_same_v<T, VersionCommand>) {
          return printText("drawlume-cli " DRAWLUME_VERSION "\n");
        }
        if constexpr (std::is_same_v<T, ListCommand>) return listLooks(which);
        if constexpr (std::is_same_v<T, CheckModelsCommand>) return checkModels(locator);
        if constexpr (std::is_same_v<T, ApplyCommand>) return applyOne(which, locator);
        if constexpr (std::is_same_v<T, ApplyAllCommand>) return applyAll(which, locator);
        if constexpr (std::is_same_v<T, SheetCommand>) return makeSheet(which);
      },
      command);
}

}  // namespace drawlume::cli
