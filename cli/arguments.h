#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "cli/looks.h"
#include "filters/look_mix.h"

namespace drawlume::cli {

struct ListCommand {};
struct CheckModelsCommand {};
struct ApplyCommand {
  Look look;
  std::filesystem::path input;
  std::filesystem::path output;
  bool force = false;
  LookMix mix;
};
struct ApplyAllCommand {
  std::vector<std::filesystem::path> inputs;
  std::filesystem::path outputFolder;
  bool force = false;
  LookMix mix;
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

using Command =
    std::variant<ListCommand, CheckModelsCommand, ApplyCommand, ApplyAllCommand, SheetCommand>;

// The command the arguments (without the program name) ask for, or why they are wrong.
// "--" ends the options, so a file name may begin with a dash.
std::expected<Command, std::string> parseArguments(const std::vector<std::string>& arguments);

inline constexpr const char* kUsage =
    "usage: drawlume-cli list\n"
    "       drawlume-cli apply LOOK INPUT -o OUTPUT [--strength 0-100] [--keep-colors] "
    "[--force]\n"
    "       drawlume-cli apply --all INPUT... -o FOLDER [--strength 0-100] [--keep-colors] "
    "[--force]\n"
    "       drawlume-cli sheet IMAGE... -o OUTPUT [--columns N] [--cell PX] [--quality Q] [--force]\n"
    "       drawlume-cli check-models\n"
    "LOOK is KIND/N or KIND/NAME as printed by list; OUTPUT's extension (.jpg, .png, .webp) picks "
    "the format. --strength mixes the look with the photo (100, the default, is the look alone); "
    "--keep-colors gives the look the photo's colours.\n";

}  // namespace drawlume::cli
