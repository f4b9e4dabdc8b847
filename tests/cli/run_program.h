#pragma once

#include <string>
#include <vector>

namespace drawlume::testing {

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a program with exactly these arguments (no shell, so names with spaces or dashes reach it
// unchanged) and collects its exit status and both output streams.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace drawlume::testing
