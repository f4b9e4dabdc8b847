#include "cli/commands.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <system_error>

#include "cli/contact_sheet.h"
#include "cli/failures.h"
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
                                             bool force, const CarriedMetadata& carried = {}) {
  auto written = withoutExceptions([&] {
    return encodeImageFile(image, output, quality,
                           force ? ExistingFile::Replace : ExistingFile::Keep, carried);
  });
  if (!written && !force && written.error() == kCodecExists) {
    return std::unexpected(std::string(kExists));
  }
  return written;
}

std::expected<ImagePtr, std::string> readPicture(const std::filesystem::path& input) {
  return withoutExceptions([&] { return decodeImageFile(input); });
}

// The photo's metadata for its results, none with --strip-metadata. Metadata that cannot be read
// costs the results only that: one line says so and the work goes on.
CarriedMetadata metadataOf(const std::filesystem::path& input, bool strip) {
  if (strip) return {};
  auto metadata = readPhotoMetadata(input);
  if (!metadata) {
    reportError(input, metadata.error() + "; the results are written without it");
    return {};
  }
  return {.metadata = *metadata, .kept = MetadataKept::All};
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

int listLooks() {
  for (const Look& look : allLooks()) std::cout << describeLook(look) << '\n';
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
  if (auto written = writeResult(**result, command.output, kDefaultEncodeQuality, command.force,
                                 metadataOf(command.input, command.stripMetadata));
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
  const CarriedMetadata carried = metadataOf(input, command.stripMetadata);
  std::vector<SheetEntry> sheet;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const auto result = applyLook(looks[i], *photo, command.detail, command.mix, locator);
    if (!result) {
      reportError(input, result.error());
      return kUnusable;
    }
    if (auto written =
            writeResult(**result, files[i], kDefaultEncodeQuality, command.force, carried);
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
    sheet.push_back({describeLook(looks[i]), *thumbnail});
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
  bool allGood = true;
#define DRAWLUME_CHECK_MODEL(Name, input, output) allGood = checkModel<Name>(locator) && allGood;
  DRAWLUME_MODELS(DRAWLUME_CHECK_MODEL)
#undef DRAWLUME_CHECK_MODEL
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
        if constexpr (std::is_same_v<T, ListCommand>) return listLooks();
        if constexpr (std::is_same_v<T, CheckModelsCommand>) return checkModels(locator);
        if constexpr (std::is_same_v<T, ApplyCommand>) return applyOne(which, locator);
        if constexpr (std::is_same_v<T, ApplyAllCommand>) return applyAll(which, locator);
        if constexpr (std::is_same_v<T, SheetCommand>) return makeSheet(which);
      },
      command);
}

}  // namespace drawlume::cli
