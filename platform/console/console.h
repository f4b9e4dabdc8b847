#pragma once

#include <string_view>

namespace drawlume {

// Writes one diagnostic line to standard output: a fixed text followed by a value, no levels.
// The whole line goes out in one write, so lines from different threads never interleave.
void consoleLine(std::string_view line);

}  // namespace drawlume
