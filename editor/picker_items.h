#pragma once

#include <cstdint>
#include <string>

namespace drawlume {

// What the style picker lists for each tab segment of the editor (0 sketch, 1 colour, 2 filters).

// How many entries the tab has: 12, 16 or 17; 0 for any other segment.
int pickerItemCount(int segment);

// Width of an entry of side `cellSize`: the colour tab's row 3 is not offered and takes no width.
double pickerItemWidth(int segment, std::int64_t row, double cellSize);

// The thumbnail's resource name: "Sketch-<case>", "Color-<case>", "Filters-<row>" (any segment
// other than 0 and 1 counts as the filter tab).
std::string thumbnailName(int segment, std::int64_t row);

// A name a person can read, for tooltips: "Golden Sketch 1", "Sepia Tone", "No Filter".
std::string readableLookName(int segment, std::int64_t row);

}  // namespace drawlume
