#pragma once

#include <string>
#include <string_view>

namespace drawlume::cli {

// `text` as a JSON string, quotes included. Bytes that are not valid UTF-8 (a file name need not
// be text) become U+FFFD, so the output always parses.
std::string jsonString(std::string_view text);

}  // namespace drawlume::cli
