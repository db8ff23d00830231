#pragma once
// Runs the game executable and collects its exit code and output.
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

ProcessResult runGame(const std::vector<std::string>& args);

}  // namespace testing_support
