#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace drawlume {

// A function on 0 … 1 sampled into a table once per effect run and read back with linear
// interpolation: a pow or exp per pixel becomes two loads and a multiply-add. Inputs outside
// 0 … 1 read as the nearest end (inputs must be finite and below a million in size, which colour
// values always are). Cheap to copy; the table is shared.
class ToneCurve {
 public:
  static constexpr int kSteps = 1024;

  static ToneCurve sampled(const std::function<double(double)>& function);

  // The curve over a whole plane of a row, in place: the fast path of the stages built on curves.
  void applyToRow(float* __restrict values, int count) const;

 private:
  explicit ToneCurve(std::shared_ptr<const std::vector<float>> table);

  std::shared_ptr<const std::vector<float>> table_;
};

}  // namespace drawlume
