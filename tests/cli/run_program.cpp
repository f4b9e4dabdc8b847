#include "tests/cli/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace drawlume::testing {

namespace {

std::string slurp(const std::string& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

struct RunningProgram {
  pid_t child = -1;
  std::string outName;
  std::string errName;
};

RunningProgram start(const std::string& program, const std::vector<std::string>& arguments,
                     const ProgramLimits& limits) {
  char outName[] = "/tmp/drawlume-cli-out-XXXXXX";
  char errName[] = "/tmp/drawlume-cli-err-XXXXXX";
  const int out = mkstemp(outName);
  const int err = mkstemp(errName);
  if (out < 0 || err < 0) throw std::runtime_error("cannot capture program output");

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (limits.addressSpace > 0) {
      const rlimit limit{limits.addressSpace, limits.addressSpace};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out);
  close(err);
  if (child < 0) throw std::runtime_error("cannot start " + program);
  return {child, outName, errName};
}

ProgramResult finish(const RunningProgram& running) {
  int status = 0;
  waitpid(running.child, &status, 0);
  ProgramResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = slurp(running.outName);
  result.err = slurp(running.errName);
  std::remove(running.outName.c_str());
  std::remove(running.errName.c_str());
  return result;
}

}  // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramLimits& limits) {
  return finish(start(program, arguments, limits));
}

std::vector<ProgramResult> runProgramsTogether(
    const std::string& program, const std::vector<std::vector<std::string>>& argumentLists) {
  std::vector<RunningProgram> running;
  for (const auto& arguments : argumentLists) running.push_back(start(program, arguments, {}));
  std::vector<ProgramResult> results;
  for (const auto& one : running) results.push_back(finish(one));
  return results;
}

}  // namespace drawlume::testing
