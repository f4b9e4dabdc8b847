#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "cli/looks.h"
#include "engine/detail_level.h"
#include "filters/look_mix.h"

namespace drawlume::cli {

struct HelpCommand {};
struct VersionCommand {};
struct ListCommand {};
struct CheckModelsCommand {};
// `detail` is how finely sketch and colour looks are drawn; other looks work at full size anyway.
struct ApplyCommand {
  Look look;
  std::filesystem::path input;
  std::filesystem::path output;
  bool force = false;
  DetailLevel detail = DetailLevel::Standard;
  LookMix mix;
  // The photo's EXIF, XMP and IPTC are left out of the result.
  bool stripMetadata = false;
};
struct ApplyAllCommand {
  std::vector<std::filesystem::path> inputs;
  std::filesystem::path outputFolder;
  bool force = false;
  DetailLevel detail = DetailLevel::Standard;
  LookMix mix;
  bool stripMetadata = false;
};

inline constexpr int kDefaultSheetColumns = 6;
inline constexpr int kMaxSheetColumns = 64;
// Side of the square each thumbnail is fitted into, in pixels.
inline constexpr int kDefaultSheetCell = 300;
inline constexpr int kMinSheetCell = 64;
inline constexpr int kMaxSheetCell = 1024;

// Lays existing pictures out as one labelled contact sheet.
struct SheetCommand {
  std::vector<std::filesystem::path> inputs;
  std::filesystem::path output;
  int columns = kDefaultSheetColumns;
  int cell = kDefaultSheetCell;
  int quality = 0;
  bool force = false;
};

using Command = std::variant<HelpCommand, VersionCommand, ListCommand, CheckModelsCommand,
                             ApplyCommand, ApplyAllCommand, SheetCommand>;

// The command the arguments (without the program name) ask for, or why they are wrong.
// "--" ends the options, so a file name may begin with a dash.
std::expected<Command, std::string> parseArguments(const std::vector<std::string>& arguments);

inline constexpr const char* kUsage =
    "usage: drawlume-cli list\n"
    "       drawlume-cli apply LOOK INPUT -o OUTPUT [--detail standard|high|full] "
    "[--strength 0-100] [--keep-colors] [--strip-metadata] [--force]\n"
    "       drawlume-cli apply --all INPUT... -o FOLDER [--detail standard|high|full] "
    "[--strength 0-100] [--keep-colors] [--strip-metadata] [--force]\n"
    "       drawlume-cli sheet IMAGE... -o OUTPUT [--columns N] [--cell PX] [--quality Q] [--force]\n"
    "       drawlume-cli check-models\n"
    "       drawlume-cli --help | -h | help\n"
    "       drawlume-cli --version\n"
    "LOOK is KIND/N or KIND/NAME as printed by list; OUTPUT's extension (.jpg, .png, .webp) picks "
    "the format. --detail draws sketch and colour looks on a copy of the photo's shape with a long "
    "side of 2048 pixels (high) or at the photo's own resolution (full, up to 4096 pixels); "
    "standard is the default. --strength mixes the look with the photo (100, the default, is the "
    "look alone); --keep-colors gives the look the photo's colours. Results keep the photo's EXIF, "
    "XMP and IPTC (upright, without its thumbnail); --strip-metadata leaves them out.\n";

}  // namespace drawlume::cli
