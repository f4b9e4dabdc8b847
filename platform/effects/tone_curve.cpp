#include "platform/effects/tone_curve.h"

namespace drawlume {

ToneCurve::ToneCurve(std::shared_ptr<const std::vector<float>> table)
    : table_(std::move(table)), values_(table_->data()) {}

ToneCurve ToneCurve::sampled(const std::function<double(double)>& function) {
  auto table = std::make_shared<std::vector<float>>(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) {
    (*table)[i] = static_cast<float>(function(static_cast<double>(i) / kSteps));
  }
  return ToneCurve(std::move(table));
}

}  // namespace drawlume
