#pragma once
// Starts desktop helper programs (the URL opener, the notifier) directly,
// with their arguments as given: no shell ever reads them. The game does not
// wait for them; their exits are collected on later launches and at the end.
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

class ProgramLauncher {
 public:
  ~ProgramLauncher();
  // argv[0] is looked up on PATH. False with `error` when it cannot start.
  bool launch(const std::vector<std::string>& argv, std::string& error);
  // Whether a program of that name is on PATH.
  static bool onPath(const std::string& program);

 private:
  void reap();
  std::vector<pid_t> running_;
};

}  // namespace platform
