/*
 * Runs a program as a child process and returns its exit code with everything it printed. The
 * child sends both output streams into a pipe; the parent reads that pipe to its end and only then
 * waits for the child. Waiting first could hang, because a child that fills the pipe blocks until
 * someone reads.
 */
#include "support/Subprocess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace testing_support {

ProcessResult runProgram(const std::string& exe, const std::vector<std::string>& args, const ProcessOptions& options) {
  int pipefd[2];
  ProcessResult result;
  // Without a pipe nothing is started, and the result keeps its exit code of -1 and empty output.
  if (pipe(pipefd) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    // _exit ends the child without running the exit handlers or flushing the buffers it copied
    // from the test process.
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : options.env) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> argv;
    std::string program = exe;
    argv.push_back(program.data());
    // execv takes writable strings, so the arguments are copied; the copies must stay alive until
    // the call.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails, as success replaces this process; 127 is the shell's code for
    // a command not found.
    _exit(127);
  }
  // The parent must drop its own write end, or read() would never report the end of the output.
  close(pipefd[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and is reported as -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

ProcessResult runGame(const std::vector<std::string>& args) { return runProgram(TREKMOOR_EXE, args, {}); }

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // Tries the folders in order and returns the first executable match. After the last folder,
  // start becomes size + 1, which ends the loop.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace testing_support
