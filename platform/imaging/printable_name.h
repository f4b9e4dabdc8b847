#pragma once

#include <string>
#include <string_view>

namespace drawlume {

// A file name fit to go into a one-line message: its bytes as they are, except that characters
// which would break or hide part of the line (control characters such as a newline, and the
// Unicode line and paragraph separators) are written as escapes: \n, \r, \t, \xHH for the other
// single bytes, \uHHHH for the rest.
std::string printableName(std::string_view name);

}  // namespace drawlume
