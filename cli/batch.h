#pragma once

#include "cli/arguments.h"
#include "platform/ml/bundle_locator.h"

namespace drawlume::cli {

// Runs `apply --all` and `apply LOOK INPUT...`: every look of `command` on every input, each
// result written as soon as it is made, `command.jobs` at a time. Every output file is checked
// before any work starts. A photo is decoded once and dropped when its last look is done, and of
// each result only the contact sheet's thumbnail is kept, so each job holds about what one look
// of one photo needs. A photo's first failure stops that photo only. Returns the exit status.
int runBatch(const BatchCommand& command, const ml::BundleLocator& locator);

}  // namespace drawlume::cli
