#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/effects/working_space.h"

namespace drawlume {

// A function on 0 … 1 sampled into a table once per effect run and read back with linear
// interpolation: a pow or exp per pixel becomes two loads and a multiply-add. Inputs outside
// 0 … 1 are clamped. Cheap to copy; the table is shared.
class ToneCurve {
 public:
  static constexpr int kSteps = 1024;

  static ToneCurve sampled(const std::function<double(double)>& function);

  float operator()(float value) const {
    const float t = clampUnit(value) * kSteps;
    const int i = std::min(static_cast<int>(t), kSteps - 1);
    const float* p = values_ + i;
    return p[0] + (t - static_cast<float>(i)) * (p[1] - p[0]);
  }

 private:
  explicit ToneCurve(std::shared_ptr<const std::vector<float>> table);

  std::shared_ptr<const std::vector<float>> table_;
  const float* values_;
};

}  // namespace drawlume
