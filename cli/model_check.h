#pragma once

#include "platform/ml/bundle_locator.h"

namespace drawlume::cli {

// `check-models`: loads every shipped model and runs it once on a colour ramp, one line per model
// on stdout (its input and output sizes and the time taken), or with `json` one JSON document of
// the same (the schema is in the README). A model that fails also gets its error line on stderr.
// Returns the exit status.
int checkModels(const ml::BundleLocator& locator, bool json);

}  // namespace drawlume::cli
