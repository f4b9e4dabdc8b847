#pragma once

#include "cli/arguments.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume::cli {

// Exit statuses of the command line.
inline constexpr int kSuccess = 0;
inline constexpr int kUnusable = 1;  // an input or a model cannot be used
inline constexpr int kWrongUsage = 2;

// Runs a parsed command; errors go to standard error as one line each.
int runCommand(const Command& command, const ml::BundleLocator& locator);

}  // namespace drawlume::cli
