#pragma once
// What every run of the game sets up and tears down, windowed or headless:
// the data folder, the engine on the chosen pack, the transcript, the run
// modules (store, ads, ...), and the scene to start in.
#include <memory>
#include <optional>
#include <string>

#include "app/RunModules.h"
#include "app/RunOptions.h"
#include "app/Scenario.h"

namespace engine {
class Engine;
}

namespace app {

class RunSession {
 public:
  // `headless`: no window, so services record instead of reaching the desktop.
  RunSession(const RunOptions& options, bool headless);
  ~RunSession();  // the modules' tear-downs, in reverse order
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  // Exit code of a fault of the machine rather than of the input: the store,
  // the data folder, the display.
  static constexpr int kEnvironmentFault = 3;

  // Makes the data folder (`dataDir`, or a fresh temporary one when empty),
  // the engine and the modules. Returns -1 on success, else the exit code
  // after printing why (2 for bad arguments and content, 3 for the data
  // folder or a module such as the store).
  int open(const std::string& dataDir);

  engine::Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }
  void startScene();  // --scene, else build index 0

  // Runs a scenario: its early lines, the first scene, then the rest.
  // Returns the runner's exit code (0, 1 at an unmet expectation, 2 for
  // content that fails to load, 3 when the player would not play unsaved).
  int runScript(const Script& script, ScenarioRun& run);
  // The exit code of a run that reached its end: 0, or 3 as above.
  int finished() const;

 private:
  class TempDir;
  const RunOptions& options_;
  bool headless_;
  std::unique_ptr<TempDir> temp_;
  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<RunContext> context_;
  std::vector<RunModule> modules_;
  size_t started_ = 0;
};

}  // namespace app
