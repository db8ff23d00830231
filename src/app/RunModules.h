#pragma once
// Set-up steps of a run that live with their subsystem (the store, ads,
// physics debug, ...), in Registry<RunModule>. registerAppModules() lists
// them; the app runs them in that order after the engine exists and before
// the first scene loads, and tears them down in reverse when the run ends.
#include <functional>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "engine/core/Registry.h"

namespace engine {
class Engine;
}

namespace app {

struct RunContext {
  const RunOptions& options;
  engine::Engine& engine;
  std::string dataDir;  // the data folder in use (created)
  // A message for the player (a damaged save moved aside, ...).
  std::function<void(const std::string&)> notify;
  // No window: services record what they would do instead of reaching the
  // desktop (URL opener, notifications) and take their headless defaults.
  bool headless = false;
};

struct RunModule {
  std::string name;
  // Returns false with `error` set to stop the run (exit code 3, a fault of
  // the machine); throws engine::ContentError for its content (exit code 2).
  std::function<bool(RunContext&, std::string& error)> setup;
  std::function<void(RunContext&)> teardown;
};

// Extra command-line options of modules (Registry<ExtraOption>, shown by
// --help in the order registered): name (without "--"), help text.
struct ExtraOption {
  std::string name;
  std::string help;
  std::string defaultValue;
  // Checks a given value: empty when it is good, else what is wrong with it.
  std::function<std::string(const std::string&)> check;
};

// The service modules and their options (ServiceModules.cpp), in order.
void registerServiceModules();
// The kept runs and best times, --record and --replay (RunsModule.cpp).
void registerRunsModule();

}  // namespace app
