#include "cli/commands.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <system_error>

#include "cli/contact_sheet.h"
#include "cli/render.h"
#include "engine/buffer_conversions.h"
#include "engine/model_wrappers.h"
#include "platform/imaging/codec.h"

namespace drawlume::cli {

namespace {

void reportError(const std::filesystem::path& file, const std::string& reason) {
  std::cerr << "drawlume-cli: " << file.string() << ": " << reason << '\n';
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// Refuses, before any work is done, to write over an input or over a file the user already has.
std::expected<void, std::string> checkOutput(const std::filesystem::path& output,
                                             const std::vector<std::filesystem::path>& inputs,
                                             bool force) {
  for (const auto& input : inputs) {
    if (sameFile(output, input)) return std::unexpected(std::string("would overwrite an input"));
  }
  std::error_code error;
  if (!force && std::filesystem::exists(output, error)) {
    return std::unexpected(std::string("already exists (use --force to replace it)"));
  }
  return {};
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
  const auto photo = decodeImageFile(command.input);
  if (!photo) {
    reportError(command.input, photo.error());
    return kUnusable;
  }
  const auto result = renderLook(command.look, *photo, locator);
  if (!result) {
    reportError(command.input, result.error());
    return kUnusable;
  }
  if (auto written = encodeImageFile(**result, command.output); !written) {
    reportError(command.output, written.error());
    return kUnusable;
  }
  return kSuccess;
}

// Every look of one photo plus its contact sheet; the first failure stops this photo only.
int applyAllToOne(const std::filesystem::path& input, const ApplyAllCommand& command,
                  const ml::BundleLocator& locator) {
  const std::string stem = input.stem().string();
  const auto looks = allLooks();
  std::vector<std::filesystem::path> outputs;
  for (const Look& look : looks) {
    outputs.push_back(command.outputFolder / (stem + "-" + lookFileStem(look) + ".jpg"));
  }
  const auto sheetFile = command.outputFolder / (stem + "-sheet.jpg");
  outputs.push_back(sheetFile);
  for (const auto& output : outputs) {
    if (auto checked = checkOutput(output, command.inputs, command.force); !checked) {
      reportError(output, checked.error());
      return kUnusable;
    }
  }
  const auto photo = decodeImageFile(input);
  if (!photo) {
    reportError(input, photo.error());
    return kUnusable;
  }
  std::vector<SheetEntry> sheet;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const auto result = renderLook(looks[i], *photo, locator);
    if (!result) {
      reportError(input, describeLook(looks[i]) + ": " + result.error());
      return kUnusable;
    }
    if (auto written = encodeImageFile(**result, outputs[i]); !written) {
      reportError(outputs[i], written.error());
      return kUnusable;
    }
    sheet.push_back({describeLook(looks[i]), *result});
  }
  if (auto written = encodeImageFile(*makeContactSheet(sheet, kDefaultSheetColumns, kDefaultSheetCell), sheetFile);
      !written) {
    reportError(sheetFile, written.error());
    return kUnusable;
  }
  std::cout << input.string() << ": " << looks.size() << " looks and a contact sheet in "
            << command.outputFolder.string() << '\n';
  return kSuccess;
}

int applyAll(const ApplyAllCommand& command, const ml::BundleLocator& locator) {
  std::error_code error;
  std::filesystem::create_directories(command.outputFolder, error);
  if (error || !std::filesystem::is_directory(command.outputFolder, error)) {
    reportError(command.outputFolder, "is not a folder that can be written");
    return kUnusable;
  }
  int status = kSuccess;
  for (const auto& input : command.inputs) {
    if (applyAllToOne(input, command, locator) != kSuccess) status = kUnusable;
  }
  return status;
}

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
    const auto picture = decodeImageFile(input);
    if (!picture) {
      reportError(input, picture.error());
      return kUnusable;
    }
    entries.push_back({input.stem().string(), *picture});
  }
  const auto sheet = makeContactSheet(entries, command.columns, command.cell);
  if (auto written = encodeImageFile(*sheet, command.output, command.quality); !written) {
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

template <class Wrapper>
bool checkModel(const ml::BundleLocator& locator) {
  const std::string name(Wrapper::name);
  const auto model = Wrapper::load(ml::ModelConfiguration{}, locator);
  if (!model) {
    reportError(name, model.error().message);
    return false;
  }
  const auto& shape = model->model.description().inputs.front().shape;
  const auto start = std::chrono::steady_clock::now();
  const auto image = model->predictImage(probeInput(shape[3], shape[2]));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (!image) {
    reportError(name, image.error().message);
    return false;
  }
  std::printf("%-45s %4d×%-4d → %4d×%-4d %6lld ms\n", name.c_str(), shape[3], shape[2],
              (*image)->width(), (*image)->height(),
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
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
        if constexpr (std::is_same_v<T, ListCommand>) return listLooks();
        if constexpr (std::is_same_v<T, CheckModelsCommand>) return checkModels(locator);
        if constexpr (std::is_same_v<T, ApplyCommand>) return applyOne(which, locator);
        if constexpr (std::is_same_v<T, ApplyAllCommand>) return applyAll(which, locator);
        if constexpr (std::is_same_v<T, SheetCommand>) return makeSheet(which);
      },
      command);
}

}  // namespace drawlume::cli
