#pragma once
// The trekmoor executable: command line, content check, headless scenario
// runs, the demo, and (when a window can open) the windowed game.
#include <functional>
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace app {

int main(int argc, char** argv);

// Parses arguments into options. Returns -1 to go on, else the exit code
// (0 after --help, 2 for a bad argument).
int parseCommandLine(const std::vector<std::string>& args, RunOptions& out);

// Runs a scenario headless; the exit codes of the runner (0, 1, 2).
int runHeadless(const RunOptions& options);

// The windowed game, when it is linked in: returns the exit code, or -1 when
// no window can open (no display), in which case the caller runs the demo.
struct Windowed {
  using Runner = std::function<int(const RunOptions&)>;
  static Runner& runner();  // set by registerWindowedRun()
};

// The window's options and the windowed game's runner (WindowedRun.cpp).
void registerWindowedRun();

}  // namespace app
