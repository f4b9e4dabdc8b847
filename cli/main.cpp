#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "platform/memory/large_allocations.h"

int main(int argc, char** argv) {
  drawlume::backLargePicturesWithHugePages();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto command = drawlume::cli::parseArguments(arguments);
  if (!command) {
    std::cerr << "drawlume-cli: " << command.error() << '\n' << drawlume::cli::kUsage;
    return drawlume::cli::kWrongUsage;
  }
  return drawlume::cli::runCommand(*command, drawlume::ml::BundleLocator::standard());
}
