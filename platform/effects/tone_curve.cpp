#include "platform/effects/tone_curve.h"

namespace drawlume {

ToneCurve::ToneCurve(std::shared_ptr<const std::vector<float>> table) : table_(std::move(table)) {}

ToneCurve ToneCurve::sampled(const std::function<double(double)>& function) {
  auto table = std::make_shared<std::vector<float>>(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) {
    (*table)[i] = static_cast<float>(function(static_cast<double>(i) / kSteps));
  }
  return ToneCurve(std::move(table));
}

void ToneCurve::applyToRow(float* __restrict values, int count) const {
  const float* __restrict table = table_->data();
  // Clamped on the integer index and with plain conditionals: in this form GCC vectorises the
  // loop, table reads included; std::clamp on the float defeats that.
  for (int i = 0; i < count; ++i) {
    const float t = values[i] * kSteps;
    int k = static_cast<int>(t);
    k = k < 0 ? 0 : k;
    k = k < kSteps - 1 ? k : kSteps - 1;
    float f = t - static_cast<float>(k);
    f = f > 0.0f ? f : 0.0f;
    f = f < 1.0f ? f : 1.0f;
    values[i] = table[k] + f * (table[k + 1] - table[k]);
  }
}

}  // namespace drawlume
