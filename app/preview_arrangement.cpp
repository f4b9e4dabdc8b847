/*
 * Names the sample pictures and picks a shuffled selection that the seed determines.
 */
#include "app/preview_arrangement.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace drawlume {

QString previewName(int number) { return QStringLiteral("Preview-%1").arg(number); }

std::vector<int> arrangePreviews(std::uint32_t seed) {
  std::vector<int> numbers(kPreviewCount);
  std::iota(numbers.begin(), numbers.end(), 0);
  std::mt19937 random(seed);
  std::shuffle(numbers.begin(), numbers.end(), random);
  // The rows hold 5 + 4 + 5 = 14, so the number shuffled to the end is the one left out.
  numbers.resize(std::accumulate(kPreviewRowLengths.begin(), kPreviewRowLengths.end(), 0));
  return numbers;
}

}  // namespace drawlume
