#include <algorithm>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/core/utils/logger.hpp>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/failures.h"
#include "cli/interruption.h"
#include "platform/memory/large_allocations.h"

int main(int argc, char** argv) {
  drawlume::cli::removeTemporaryFilesWhenInterrupted();
  // A network the runtime cannot import is reported as one line of ours; its own log would add
  // more.
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
  // The commands turn what escapes each file's work into an error naming the file; this is the
  // last guard, so that even then the user gets one line and an exit status, never an abort.
  try {
    drawlume::backLargePicturesWithHugePages();
    // Arguments stay bytes: file names on Linux need not be valid text.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const auto command = drawlume::cli::parseArguments(arguments, cores);
    if (!command) {
      std::cerr << "drawlume-cli: " << command.error() << '\n';
      return drawlume::cli::kWrongUsage;
    }
    return drawlume::cli::runCommand(*command, drawlume::ml::BundleLocator::standard());
  } catch (...) {
    std::cerr << "drawlume-cli: " << drawlume::cli::describeCurrentException() << '\n';
    return drawlume::cli::kUnusable;
  }
}
