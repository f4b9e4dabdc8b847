/*
 * Turns the words after the program name into one Command, or into a message saying why they
 * cannot be used. The first word picks the path: apply and sheet go through splitWriteArguments,
 * which accepts the options of both verbs, and then through parseApply or parseSheet, which refuse
 * what belongs to the other verb and fill in defaults. WriteArguments carries the data between
 * these two steps, and an empty optional in it means that the option was not given. The other
 * verbs take no operands and at most --json.
 */
#include "cli/arguments.h"

#include <algorithm>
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
  bool quiet = false;
  // Left empty rather than preset to a default, so that parseSheet can refuse the option whenever
  // it was typed and parseApply can fall back to the core count.
  std::optional<int> jobs;
  std::optional<std::string> format;
  bool stripMetadata = false;
  std::optional<int> strength;
  std::optional<int> columns;
  std::optional<int> cell;
  std::optional<int> quality;
  // Set in every result splitWriteArguments returns without an error, which is why the verb
  // parsers dereference it unchecked.
  std::optional<std::filesystem::path> output;
  std::optional<DetailLevel> detail;
  std::vector<std::string> positional;
};

std::expected<int, std::string> parseNumber(const std::string& option, const std::string& text,
                                            int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number. With --columns (1 to 64), "7x" stops at the x and is
  // refused by the end check, "65" is read whole but lies above the range, and "+7" or an empty
  // text gives an error because from_chars finds no number.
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
  // The tuple holds a reference to the field inside `parsed`, so the caller stores the number
  // through it and `parsed` must outlive the result.
  if (option == "--columns") return {{parsed.columns, 1, kMaxSheetColumns}};
  if (option == "--cell") return {{parsed.cell, kMinSheetCell, kMaxSheetCell}};
  if (option == "--quality") return {{parsed.quality, kMinEncodeQuality, kMaxEncodeQuality}};
  if (option == "--strength") return {{parsed.strength, kMinLookStrength, kMaxLookStrength}};
  if (option == "-j" || option == "--jobs") return {{parsed.jobs, 1, kMaxJobs}};
  return std::nullopt;
}

// Sorts the words in one pass, so options and operands may be mixed freely. Index 0 is the verb
// and is skipped. When an option with a value is repeated, the last one wins.
std::expected<WriteArguments, std::string> splitWriteArguments(
    const std::vector<std::string>& arguments) {
  WriteArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    // A lone "-" is an operand because it names a standard stream, and an empty word is one too.
    // After "--" even "--all" ends up here.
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
    } else if (argument == "--quiet") {
      parsed.quiet = true;
    } else if (argument == "--format") {
      // A missing value becomes an empty text, which is not among the formats, so it gets the same
      // message as a wrong one.
      parsed.format = hasValue ? arguments[++i] : "";
      if (std::ranges::find(kStreamFormats, *parsed.format) == kStreamFormats.end()) {
        return std::unexpected(std::string("--format needs jpg, png or webp"));
      }
    } else if (argument == "--strip-metadata") {
      parsed.stripMetadata = true;
    } else if (argument == "--detail") {
      parsed.detail = detailFromName(hasValue ? arguments[++i] : "");
      if (!parsed.detail) return std::unexpected("--detail needs standard, high or full");
    } else if (argument == "-o" || argument == "--output") {
      if (!hasValue) return std::unexpected("-o needs a file or folder");
      // The next word is taken as it stands, even if it looks like an option: `-o --force` names
      // an output called --force and does not set the flag.
      parsed.output = arguments[++i];
    } else if (const auto limits = numberOption(argument, parsed)) {
      // `target` is itself a reference, so the const on the binding does not stop the assignment
      // to the option's field below.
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

// Yields an ApplyCommand for one look on one input and a BatchCommand, whose output is a folder,
// for everything else; --all makes a batch even with a single input.
std::expected<Command, std::string> parseApply(const WriteArguments& parsed, int cores) {
  if (parsed.columns || parsed.cell || parsed.quality) {
    return std::unexpected("--columns, --cell and --quality belong to sheet");
  }
  const LookMix mix{parsed.strength.value_or(kDefaultLookStrength), parsed.keepColors};
  const DetailLevel detail = parsed.detail.value_or(DetailLevel::Standard);
  std::vector<std::string> inputs = parsed.positional;
  std::vector<Look> looks;
  if (parsed.all) {
    if (inputs.empty()) return std::unexpected("apply --all needs at least one INPUT");
    looks = allLooks();
  } else {
    // Without --all the first operand is the look, so two are needed. After it is erased below, at
    // least one input is left.
    if (inputs.size() < 2) return std::unexpected("apply needs one LOOK and an INPUT");
    const auto look = parseLook(inputs.front());
    if (!look) return std::unexpected("unknown look " + inputs.front() + " (see list)");
    looks = {*look};
    inputs.erase(inputs.begin());
  }
  const bool toStream = *parsed.output == kStandardStream;
  if (!parsed.all && inputs.size() == 1) {
    if (parsed.format && !toStream) {
      return std::unexpected("--format is for -o - (a file's extension picks its format)");
    }
    // The jpg fallback matters only for standard output, since --format with a file was refused
    // just above.
    return ApplyCommand{looks.front(), inputs.front(), *parsed.output, parsed.force, detail, mix,
                        parsed.format.value_or("jpg"), parsed.stripMetadata};
  }
  // From here on the command is a batch: its many results cannot share one stream, and their names
  // end in .jpg whatever the format.
  if (toStream || parsed.format) {
    return std::unexpected("-o - and --format take one look of one INPUT");
  }
  if (std::ranges::find(inputs, kStandardStream) != inputs.end()) {
    return std::unexpected("- (standard input) takes one look of one INPUT");
  }
  // An explicit --jobs was already checked against its range, but the core count was not: 0 cores
  // become 1 job and 1000 become 256.
  BatchCommand command{std::move(looks), {}, *parsed.output, parsed.force, detail, mix,
                       parsed.all, parsed.jobs.value_or(std::clamp(cores, 1, kMaxJobs)),
                       parsed.quiet, parsed.stripMetadata};
  for (const auto& input : inputs) command.inputs.emplace_back(input);
  return command;
}

// Refuses options of apply instead of ignoring them, then fills in the defaults: `sheet a.jpg -o
// s.png` gives 6 columns of 300-pixel cells.
std::expected<Command, std::string> parseSheet(const WriteArguments& parsed) {
  if (parsed.all) return std::unexpected("--all belongs to apply");
  if (parsed.jobs || parsed.quiet || parsed.format) {
    return std::unexpected("--jobs, --quiet and --format belong to apply");
  }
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

std::expected<Command, std::string> parseArguments(const std::vector<std::string>& arguments,
                                                   int cores) {
  // Must come first, because front() on an empty vector is undefined.
  if (arguments.empty()) return std::unexpected("no command given");
  const std::string& verb = arguments.front();
  if (verb == "apply" || verb == "sheet") {
    const auto parsed = splitWriteArguments(arguments);
    if (!parsed) return std::unexpected(parsed.error());
    return verb == "apply" ? parseApply(*parsed, cores) : parseSheet(*parsed);
  }
  const bool help = verb == "--help" || verb == "-h" || verb == "help";
  if (!help && verb != "--version" && verb != "list" && verb != "check-models") {
    return std::unexpected("unknown command " + verb);
  }
  const bool takesJson = verb == "list" || verb == "check-models";
  // True only for exactly two words. `list --json x` has three, so `json` stays false and the
  // check below refuses the command.
  const bool json = takesJson && arguments.size() == 2 && arguments[1] == "--json";
  if (arguments.size() > 1 && !json) {
    return std::unexpected(verb + (takesJson ? " takes only --json" : " takes no arguments"));
  }
  if (help) return HelpCommand{};
  if (verb == "--version") return VersionCommand{};
  if (verb == "list") return ListCommand{json};
  // Only check-models can get here: unknown verbs were refused above and the others have returned.
  return CheckModelsCommand{json};
}

}  // namespace drawlume::cli
