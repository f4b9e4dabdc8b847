#pragma once

#include <cstdint>

#include <QString>

namespace drawlume {

// The title a person sees and hears for entry `row` of the editor's tab `segment` (0 sketch,
// 1 colour, 2 filters), in the user's language: the thumbnail's tooltip and accessible name, and
// what the preview says it shows. Every place that names a look asks here.
QString lookTitle(int segment, std::int64_t row);

// The one-line description of a sketch or colour look, in the user's language; empty for others.
QString lookDescriptionText(int segment, std::int64_t row);

// The name of black-and-white version `level` (1 to 5): "Black and white 3".
QString versionTitle(int level);

}  // namespace drawlume
