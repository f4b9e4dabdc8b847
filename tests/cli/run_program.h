#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace drawlume::testing {

struct ProgramResult {
  int status = -1;
  std::string out;
  std::string err;
};

struct ProgramOptions {
  // Most address space the program may map, in bytes (RLIMIT_AS); 0 leaves it unlimited.
  std::size_t addressSpace = 0;
  // "NAME=value" entries added to the test's own environment, replacing any of the same name.
  std::vector<std::string> environment;
  // A file the program reads as its standard input; empty leaves the test's own.
  std::string standardInput;
};

// A program started and not yet waited for; its output streams go to files until then.
struct RunningProgram {
  pid_t child = -1;
  std::string outName;
  std::string errName;
};

// Starts a program with exactly these arguments (no shell, so names with spaces or dashes reach it
// unchanged) and with SIGINT, SIGTERM and SIGHUP at their default actions, whatever the test has.
RunningProgram startProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const ProgramOptions& options = {});

// Waits for a started program and collects its exit status (128 + the signal's number when a
// signal ended it, as a shell reports it) and both output streams.
ProgramResult finishProgram(const RunningProgram& running);

// startProgram and finishProgram in one.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramOptions& options = {});

// Starts the program once for each argument list, all before waiting for any, and collects their
// results in the same order.
std::vector<ProgramResult> runProgramsTogether(
    const std::string& program, const std::vector<std::vector<std::string>>& argumentLists);

}  // namespace drawlume::testing
