/*
 * Runs a program as a child process and captures its output in two temporary files. startProgram
 * creates the files, forks and returns the pid with the file names; finishProgram waits for that
 * pid, reads the files and deletes them, so a RunningProgram is to be finished once. With files in
 * place of pipes a child cannot block on a full pipe, which lets runProgramsTogether start all its
 * children before it waits for the first.
 */
#include "tests/cli/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace drawlume::testing {

namespace {

std::string slurp(const std::string& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// The test's environment with `extra` added, an entry of `extra` replacing one of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  // Names are compared whole, up to the first '=': "HOME=/x" replaces HOME but leaves HOMEPAGE
  // alone.
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool replaced = false;
    for (const auto& added : extra) replaced = replaced || nameOf(added) == nameOf(*entry);
    if (!replaced) entries.emplace_back(*entry);
  }
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

// The pointers lead into `strings`, which must stay alive and unchanged while they are used;
// execve needs the null at the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& text : strings) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

RunningProgram startProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const ProgramOptions& options) {
  char outName[] = "/tmp/drawlume-cli-out-XXXXXX";
  char errName[] = "/tmp/drawlume-cli-err-XXXXXX";
  const int out = mkstemp(outName);
  const int err = mkstemp(errName);
  if (out < 0 || err < 0) throw std::runtime_error("cannot capture program output");

  std::vector<std::string> argumentStrings{program};
  argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
  const auto argv = pointers(argumentStrings);
  auto environment = environmentWith(options.environment);
  const auto envp = pointers(environment);

  const pid_t child = fork();
  if (child == 0) {
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (!options.standardInput.empty()) {
      const int in = open(options.standardInput.c_str(), O_RDONLY);
      if (in < 0 || dup2(in, STDIN_FILENO) < 0) _exit(126);
    }
    // An ignored signal stays ignored across execve, so the defaults have to be restored here.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    if (options.addressSpace > 0) {
      const rlimit limit{options.addressSpace, options.addressSpace};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails. _exit skips the exit handlers and the unwritten stream
    // buffers that the child copied from the test.
    _exit(127);
  }
  close(out);
  close(err);
  if (child < 0) throw std::runtime_error("cannot start " + program);
  return {child, outName, errName};
}

ProgramResult finishProgram(const RunningProgram& running) {
  int status = 0;
  waitpid(running.child, &status, 0);
  ProgramResult result;
  // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = slurp(running.outName);
  result.err = slurp(running.errName);
  std::remove(running.outName.c_str());
  std::remove(running.errName.c_str());
  return result;
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramOptions& options) {
  return finishProgram(startProgram(program, arguments, options));
}

std::vector<ProgramResult> runProgramsTogether(
    const std::string& program, const std::vector<std::vector<std::string>>& argumentLists) {
  std::vector<RunningProgram> running;
  for (const auto& arguments : argumentLists) running.push_back(startProgram(program, arguments));
  std::vector<ProgramResult> results;
  for (const auto& one : running) results.push_back(finishProgram(one));
  return results;
}

}  // namespace drawlume::testing
