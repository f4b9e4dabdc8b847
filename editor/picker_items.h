#pragma once

#include <cstdint>
#include <string>

namespace drawlume {

// What the style picker lists for each tab segment of the editor (0 sketch, 1 colour, 2 filters).

// How many entries the tab's list has; 0 for any other segment.
int pickerItemCount(int segment);

// Width of an entry of side `cellSize`: a look the look table does not show takes no width.
double pickerItemWidth(int segment, std::int64_t row, double cellSize);

// The thumbnail's resource name: "Sketch-<case>", "Color-<case>", "Filters-<row>" (any segment
// other than 0 and 1 counts as the filter tab).
std::string thumbnailName(int segment, std::int64_t row);

// The title a person reads, for tooltips: the look table's title, "Sepia Tone", "No Filter".
std::string readableLookName(int segment, std::int64_t row);

// One line on what a sketch or colour look does, from the look table; empty for filters.
std::string lookDescription(int segment, std::int64_t row);

}  // namespace drawlume
