#pragma once

#include "engine/stylization_runner.h"

namespace drawlume::testing {

// Stands in for the editor: keeps the last picture a colour look delivered and counts deliveries.
class RecordingColorDelegate final : public ColorStyleDelegate {
 public:
  void colorStyleFinished(ImagePtr image) override {
    ++calls;
    result = std::move(image);
  }
  int calls = 0;
  ImagePtr result;
};

}  // namespace drawlume::testing
