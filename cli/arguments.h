#pragma once

#include <array>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/looks.h"
#include "engine/detail_level.h"
#include "filters/look_mix.h"

namespace drawlume::cli {

struct HelpCommand {};
struct VersionCommand {};
// `json`: one JSON document on stdout instead of lines (the schema is in the README).
struct ListCommand {
  bool json = false;
};
struct CheckModelsCommand {
  bool json = false;
};
// The name that stands for standard input as INPUT and for standard output as OUTPUT.
inline constexpr std::string_view kStandardStream = "-";
// The formats `--format` names for standard output, as file name extensions.
inline constexpr std::array<std::string_view, 3> kStreamFormats{"jpg", "png", "webp"};
inline constexpr int kMaxJobs = 256;

// One look applied to one photo. `detail` is how finely sketch and colour looks are drawn; other
// looks work at full size anyway. `streamFormat` is the format written when `output` is "-".
struct ApplyCommand {
  Look look;
  std::filesystem::path input;
  std::filesystem::path output;
  bool force = false;
  DetailLevel detail = DetailLevel::Standard;
  LookMix mix;
  std::string streamFormat = "jpg";
  // The photo's EXIF, XMP and IPTC are left out of the result.
  bool stripMetadata = false;
};
// Looks applied to photos, each result written into `outputFolder` as <stem>-<look>.jpg, with a
// contact sheet per photo when `sheet` is set (apply --all); `jobs` results are made at a time.
struct BatchCommand {
  std::vector<Look> looks;
  std::vector<std::filesystem::path> inputs;
  std::filesystem::path outputFolder;
  bool force = false;
  DetailLevel detail = DetailLevel::Standard;
  LookMix mix;
  bool sheet = false;
  int jobs = 1;
  bool quiet = false;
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
                             ApplyCommand, BatchCommand, SheetCommand>;

// The command the arguments (without the program name) ask for, or why they are wrong.
// "--" ends the options, so a file name may begin with a dash. `cores` is the default of --jobs.
std::expected<Command, std::string> parseArguments(const std::vector<std::string>& arguments,
                                                   int cores = 1);

inline constexpr const char* kUsage =
    "usage: drawlume-cli list\n"
    "       drawlume-cli list --json\n"
    "       drawlume-cli apply LOOK INPUT -o OUTPUT [--format jpg|png|webp] [OPTIONS]\n"
    "       drawlume-cli apply LOOK INPUT... -o FOLDER [--jobs N] [--quiet] [OPTIONS]\n"
    "       drawlume-cli apply --all INPUT... -o FOLDER [--jobs N] [--quiet] [OPTIONS]\n"
    "       drawlume-cli sheet IMAGE... -o OUTPUT [--columns N] [--cell PX] [--quality Q] [--force]\n"
    "       drawlume-cli check-models [--json]\n"
    "       drawlume-cli --help | -h | help\n"
    "       drawlume-cli --version\n"
    "OPTIONS: [--detail standard|high|full] [--strength 0-100] [--keep-colors] [--strip-metadata]\n"
    "         [--force]\n"
    "\n"
    "LOOK is KIND/N or KIND/NAME as printed by list; mine/N and mine/NAME are looks of your own, "
    "style networks in $XDG_DATA_HOME/drawlume/styles (docs/own-looks.md). OUTPUT's extension "
    "(.jpg, .png, .webp) picks the format; - as INPUT reads standard input and as OUTPUT writes "
    "standard output in the --format given (jpg by default). With several INPUTs or --all, each "
    "result goes into FOLDER as <stem>-<look>.jpg (--all adds <stem>-sheet.jpg, a contact sheet), "
    "made --jobs at a time (default: the number of cores), with progress on standard error when it "
    "is a terminal (--quiet: none). --detail draws sketch and colour looks on a copy of the "
    "photo's shape with a long side of 2048 pixels (high) or at the photo's own resolution (full, "
    "up to 4096 pixels); standard is the default. --strength mixes the look with the photo (100, "
    "the default, is the look alone); --keep-colors gives the look the photo's colours. Results "
    "keep the photo's EXIF, XMP and IPTC (upright, without its thumbnail; not through standard "
    "input or output); --strip-metadata leaves them out. --force replaces existing files. Exit "
    "status: 0 success, 1 an input or a model could not be used, 2 wrong usage.\n";

}  // namespace drawlume::cli
