#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/model_contract.h"

namespace drawlume {

// How finely a sketch or colour look is drawn. Standard is the 512 × 512 working copy, enhanced
// and enlarged to the photo's size; High draws the look on a copy that keeps the photo's shape
// with a long side of kHighDetailLongSide; Full draws it on such a copy with a long side of
// kFullDetailMaxLongSide, a phone photo's own resolution (a photo no longer than High's side is
// drawn as at High, a longer one than Full's is drawn at Full's side and enlarged). Strokes,
// textures and paper grain scale with the picture, so every level shows the same look, only
// sharper.
enum class DetailLevel { Standard, High, Full };

inline constexpr int kHighDetailLongSide = kHighStyleSize.side;
inline constexpr int kFullDetailMaxLongSide = kFullStyleSize.side;

inline constexpr std::array kDetailLevels{DetailLevel::Standard, DetailLevel::High,
                                          DetailLevel::Full};

// "standard", "high", "full": the names the command line takes.
constexpr std::string_view detailName(DetailLevel level) {
  constexpr std::array<std::string_view, 3> names{"standard", "high", "full"};
  return names[static_cast<std::size_t>(level)];
}

// The level with this name, exactly as detailName writes it; none for anything else.
constexpr std::optional<DetailLevel> detailFromName(std::string_view name) {
  for (const DetailLevel level : kDetailLevels) {
    if (detailName(level) == name) return level;
  }
  return std::nullopt;
}

}  // namespace drawlume
