#include "cli/arguments.h"

#include <charconv>
#include <tuple>

#include "platform/imaging/codec.h"

namespace drawlume::cli {

namespace {

// Options and operands of a verb that writes files, before the verb checks which it allows.
struct WriteArguments {
  bool all = false;
  bool force = false;
  bool keepColors = false;
  bool stripMetadata = false;
  std::optional<int> strength;
  std::optional<int> columns;
  std::optional<int> cell;
  std::optional<int> quality;
  std::optional<std::filesystem::path> output;
  std::optional<DetailLevel> detail;
  std::vector<std::string> positional;
};

std::expected<int, std::string> parseNumber(const std::string& option, const std::string& text,
                                            int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    return std::unexpected(option + " needs a whole number from " + std::to_string(lowest) +
                           " to " + std::to_string(highest));
  }
  return value;
}

// Where a numeric option goes and the range it accepts; none for any other argument.
std::optional<std::tuple<std::optional<int>&, int, int>> numberOption(const std::string& option,
                                                                      WriteArguments& parsed) {
  if (option == "--columns") return {{parsed.columns, 1, kMaxSheetColumns}};
  if (option == "--cell") return {{parsed.cell, kMinSheetCell, kMaxSheetCell}};
  if (option == "--quality") return {{parsed.quality, kMinEncodeQuality, kMaxEncodeQuality}};
  if (option == "--strength") return {{parsed.strength, kMinLookStrength, kMaxLookStrength}};
  return std::nullopt;
}

std::expected<WriteArguments, std::string> splitWriteArguments(
    const std::vector<std::string>& arguments) {
  WriteArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      parsed.positional.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--all") {
      parsed.all = true;
    } else if (argument == "--force") {
      parsed.force = true;
    } else if (argument == "--keep-colors") {
      parsed.keepColors = true;
    } else if (argument == "--strip-metadata") {
      parsed.stripMetadata = true;
    } else if (argument == "--detail") {
      parsed.detail = detailFromName(hasValue ? arguments[++i] : "");
      if (!parsed.detail) return std::unexpected("--detail needs standard, high or full");
    } else if (argument == "-o" || argument == "--output") {
      if (!hasValue) return std::unexpected("-o needs a file or folder");
      parsed.output = arguments[++i];
    } else if (const auto limits = numberOption(argument, parsed)) {
      const auto& [target, lowest, highest] = *limits;
      auto number = parseNumber(argument, hasValue ? arguments[++i] : "", lowest, highest);
      if (!number) return std::unexpected(number.error());
      target = *number;
    } else {
      return std::unexpected("unknown option " + argument);
    }
  }
  if (!parsed.output) return std::unexpected(arguments.front() + " needs -o OUTPUT");
  return parsed;
}

std::expected<Command, std::string> parseApply(const WriteArguments& parsed) {
  if (parsed.columns || parsed.cell || parsed.quality) {
    return std::unexpected("--columns, --cell and --quality belong to sheet");
  }
  const LookMix mix{parsed.strength.value_or(kDefaultLookStrength), parsed.keepColors};
  if (parsed.all) {
    if (parsed.positional.empty()) return std::unexpected("apply --all needs at least one INPUT");
    const DetailLevel detail = parsed.detail.value_or(DetailLevel::Standard);
    ApplyAllCommand command{{}, *parsed.output, parsed.force, detail, mix, parsed.stripMetadata};
    for (const auto& input : parsed.positional) command.inputs.emplace_back(input);
    return command;
  }
  if (parsed.positional.size() != 2) return std::unexpected("apply needs one LOOK and one INPUT");
  const auto look = parseLook(parsed.positional[0]);
  if (!look) return std::unexpected("unknown look " + parsed.positional[0] + " (see list)");
  return ApplyCommand{*look,
                      parsed.positional[1],
                      *parsed.output,
                      parsed.force,
                      parsed.detail.value_or(DetailLevel::Standard),
                      mix,
                      parsed.stripMetadata};
}

std::expected<Command, std::string> parseSheet(const WriteArguments& parsed) {
  if (parsed.all) return std::unexpected("--all belongs to apply");
  if (parsed.detail) return std::unexpected("--detail belongs to apply");
  if (parsed.strength || parsed.keepColors) {
    return std::unexpected("--strength and --keep-colors belong to apply");
  }
  if (parsed.stripMetadata) return std::unexpected("--strip-metadata belongs to apply");
  if (parsed.positional.empty()) return std::unexpected("sheet needs at least one IMAGE");
  SheetCommand command{{},
                       *parsed.output,
                       parsed.columns.value_or(kDefaultSheetColumns),
                       parsed.cell.value_or(kDefaultSheetCell),
                       parsed.quality.value_or(kDefaultEncodeQuality),
                       parsed.force};
  for (const auto& input : parsed.positional) command.inputs.emplace_back(input);
  return command;
}

}  // namespace

std::expected<Command, std::string> parseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::unexpected("no command given");
  const std::string& verb = arguments.front();
  if (verb == "apply" || verb == "sheet") {
    const auto parsed = splitWriteArguments(arguments);
    if (!parsed) return std::unexpected(parsed.error());
    return verb == "apply" ? parseApply(*parsed) : parseSheet(*parsed);
  }
  const bool help = verb == "--help" || verb == "-h" || verb == "help";
  if (!help && verb != "--version" && verb != "list" && verb != "check-models") {
    return std::unexpected("unknown command " + verb);
  }
  if (arguments.size() > 1) return std::unexpected(verb + " takes no arguments");
  if (help) return HelpCommand{};
  if (verb == "--version") return VersionCommand{};
  if (verb == "list") return ListCommand{};
  return CheckModelsCommand{};
}

}  // namespace drawlume::cli
