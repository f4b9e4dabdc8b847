#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QString>

namespace drawlume {

// The home screen's sample pictures "Preview-0" … "Preview-14" and its three rows of them.
inline constexpr int kPreviewCount = 15;
inline constexpr std::array<int, 3> kPreviewRowLengths{5, 4, 5};

// The resource name of sample picture `number`: "Preview-" and the number without leading zeros.
QString previewName(int number);

// The numbers of the pictures to show, row after row: fourteen of the fifteen, none twice, in an
// order and with one left out, both drawn from `seed`.
std::vector<int> arrangePreviews(std::uint32_t seed);

}  // namespace drawlume
