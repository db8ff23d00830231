// runHeadless: one scenario run without a window, frames of 1/fps real
// seconds as fast as the machine allows.
#include <iostream>

#include "app/App.h"
#include "app/RunSession.h"
#include "app/Scenario.h"
#include "app/WindowSettingsFile.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiRect.h"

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
  // --window sets the size of the screen the run simulates: the UI's
  // layout and the window pixels a pointer's place is measured in.
  int width = 0, height = 0;
  if (auto size = options.extra.find("window"); size != options.extra.end() && !size->second.empty()) {
    if (!WindowSettingsFile::parseSize(size->second, width, height, error)) {
      std::cerr << "trekmoor: " << error << '\n';
      return 2;
    }
  }
  RunSession session(options, true);
  if (int code = session.open(options.dataDir); code >= 0) return code;
  if (width > 0) {
    engine::Vec2 units = engine::UiScreen::fit(static_cast<float>(width), static_cast<float>(height));
    engine::UiScreen::setSize(units);
    session.engine().input().setUnitsPerPixel(units.y / static_cast<float>(height));
  }
  ScenarioRun run(session.engine(), options.fps);
  return session.runScript(script, run);
}

}  // namespace app
