#pragma once

#include <string>

namespace drawlume::ml {

// Why a model could not be loaded or evaluated; `message` is its text form.
struct ModelError {
  std::string message;
};

}  // namespace drawlume::ml
