#pragma once

#include <array>
#include <optional>

namespace drawlume {

// The two edges of the version kernel's smooth threshold: black below `inputEdgeO` (ending in the
// capital letter O), white above `inputEdge1`, on the luma of the working-space colour.
struct VersionEdges {
  double inputEdgeO;
  double inputEdge1;
};

inline constexpr int kFirstVersionLevel = 1;
inline constexpr std::array<VersionEdges, 5> kVersionLevels{{
    {0.07, 0.15},
    {0.1, 0.2},
    {0.08, 0.4},
    {0.1, 0.6},
    {0.22, 0.55},
}};

// The edges of `level`; none outside 1 … 5.
constexpr std::optional<VersionEdges> versionEdges(int level) {
  const int index = level - kFirstVersionLevel;
  if (index < 0 || index >= static_cast<int>(kVersionLevels.size())) return std::nullopt;
  return kVersionLevels[static_cast<std::size_t>(index)];
}

}  // namespace drawlume
