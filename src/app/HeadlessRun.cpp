// runHeadless: one scenario run without a window, frames of 1/fps real
// seconds as fast as the machine allows.
#include <iostream>

#include "app/App.h"
#include "app/RunSession.h"
#include "app/Scenario.h"

namespace app {

int runHeadless(const RunOptions& options) {
  Script script;
  std::string error;
  if (options.script.empty()) {
    std::cerr << "trekmoor: --headless needs --script FILE\n";
    return 2;
  }
  if (!loadScript(options.script, script, error)) {
    std::cerr << error << '\n';
    return 2;
  }
  RunSession session(options, true);
  if (int code = session.open(options.dataDir); code >= 0) return code;
  ScenarioRun run(session.engine(), options.fps);
  return session.runScript(script, run);
}

}  // namespace app
