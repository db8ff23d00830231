#pragma once
// Runs the game executable and collects its exit code and output.
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // standard output and error together
};

ProcessResult runGame(const std::vector<std::string>& args);

// Any program, with a working folder and changes to the environment
// (an empty value removes the variable).
struct ProcessOptions {
  std::string cwd;
  std::vector<std::pair<std::string, std::string>> env;
};
ProcessResult runProgram(const std::string& exe, const std::vector<std::string>& args, const ProcessOptions& options);

// The full path of a program on PATH, or "" when there is none.
std::string findProgram(const std::string& name);

}  // namespace testing_support
