#include "cli/arguments.h"

namespace drawlume::cli {

namespace {

struct ApplyArguments {
  bool all = false;
  bool force = false;
  std::optional<std::filesystem::path> output;
  std::vector<std::string> positional;
};

std::expected<ApplyArguments, std::string> splitApplyArguments(
    const std::vector<std::string>& arguments) {
  ApplyArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      parsed.positional.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--all") {
      parsed.all = true;
    } else if (argument == "--force") {
      parsed.force = true;
    } else if (argument == "-o" || argument == "--output") {
      if (i + 1 >= arguments.size()) return std::unexpected("-o needs a file or folder");
      parsed.output = arguments[++i];
    } else {
      return std::unexpected("unknown option " + argument);
    }
  }
  if (!parsed.output) return std::unexpected(std::string("apply needs -o OUTPUT"));
  return parsed;
}

std::expected<Command, std::string> parseApply(const std::vector<std::string>& arguments) {
  auto parsed = splitApplyArguments(arguments);
  if (!parsed) return std::unexpected(parsed.error());
  if (parsed->all) {
    if (parsed->positional.empty()) return std::unexpected("apply --all needs at least one INPUT");
    ApplyAllCommand command{{}, *parsed->output, parsed->force};
    for (const auto& input : parsed->positional) command.inputs.emplace_back(input);
    return command;
  }
  if (parsed->positional.size() != 2) return std::unexpected("apply needs one LOOK and one INPUT");
  const auto look = parseLook(parsed->positional[0]);
  if (!look) return std::unexpected("unknown look " + parsed->positional[0] + " (see list)");
  return ApplyCommand{*look, parsed->positional[1], *parsed->output, parsed->force};
}

}  // namespace

std::expected<Command, std::string> parseArguments(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::unexpected("no command given");
  const std::string& verb = arguments.front();
  if (verb == "apply") return parseApply(arguments);
  if (verb != "list" && verb != "check-models") return std::unexpected("unknown command " + verb);
  if (arguments.size() > 1) return std::unexpected(verb + " takes no arguments");
  if (verb == "list") return ListCommand{};
  return CheckModelsCommand{};
}

}  // namespace drawlume::cli
