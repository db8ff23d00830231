/*
 * Spawns programs by name and remembers their process ids. Each launch, and the destructor, first
 * collects those that have ended, so that they do not linger as zombies.
 */
#include "platform/os/ProgramLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace platform {

ProgramLauncher::~ProgramLauncher() { reap(); }

bool ProgramLauncher::launch(const std::vector<std::string>& argv, std::string& error) {
  reap();
  // posix_spawnp takes writable strings, so the pointers go into this copy, which must outlive the
  // call. argv must hold at least the program's name.
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  running_.push_back(pid);
  return true;
}

bool ProgramLauncher::onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

void ProgramLauncher::reap() {
  // With WNOHANG, waitpid gives 0 only for a child still running. Its id (ended) or -1 (nothing to
  // wait for) drops the entry.
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
                 running_.end());
}

}  // namespace platform
