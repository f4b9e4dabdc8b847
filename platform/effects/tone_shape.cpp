/*
 * Evaluates a tone shape for one value, working on 0 … 1 between the input levels.
 */
#include "platform/effects/tone_shape.h"

#include <algorithm>
#include <cmath>

namespace drawlume {

namespace {

// A logistic curve through (0, 0), (0.5, 0.5) and (1, 1).
double sCurve(double x, double steepness) {
  // At steepness 0 the division below would be 0 / 0.
  if (steepness <= 0) return x;
  const auto logistic = [steepness](double v) { return 1.0 / (1.0 + std::exp(-steepness * (v - 0.5))); };
  const double low = logistic(0.0);
  return (logistic(x) - low) / (logistic(1.0) - low);
}

}  // namespace

double shapeTone(double value, const ToneShape& shape) {
  // The floor avoids dividing by zero when the two points coincide.
  const double range = std::max(shape.whitePoint - shape.blackPoint, 1e-6);
  double x = std::clamp((value - shape.blackPoint) / range, 0.0, 1.0);
  // With gamma 2, 0.25 becomes 0.5.
  x = std::pow(x, 1.0 / shape.gamma);
  x = sCurve(x, shape.contrast);
  return shape.lift + (shape.gain - shape.lift) * x;
}

}  // namespace drawlume
