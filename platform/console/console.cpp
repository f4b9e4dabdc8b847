/*
 * Copies the line to append its newline, then flushes so it appears at once.
 */
#include "platform/console/console.h"

#include <cstdio>
#include <string>

namespace drawlume {

void consoleLine(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace drawlume
