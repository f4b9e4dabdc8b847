#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drawlume::testing {

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

struct ProgramLimits {
  // Most address space the program may map, in bytes (RLIMIT_AS); 0 leaves it unlimited.
  std::size_t addressSpace = 0;
};

// Runs a program with exactly these arguments (no shell, so names with spaces or dashes reach it
// unchanged) and collects its exit status and both output streams.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramLimits& limits = {});

// Starts the program once for each argument list, all before waiting for any, and collects their
// results in the same order.
std::vector<ProgramResult> runProgramsTogether(
    const std::string& program, const std::vector<std::vector<std::string>>& argumentLists);

}  // namespace drawlume::testing
