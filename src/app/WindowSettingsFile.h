#pragma once
// The window settings the game remembers between runs, as window.json in the
// data folder: size, place, full screen, vsync and the frame cap.
#include <string>

#include "engine/runtime/Window.h"

namespace app {

struct WindowSettingsFile {
  // The remembered settings, or the defaults when there are none. A file that
  // cannot be read leaves the defaults and says why in `warning`.
  static engine::WindowSettings load(const std::string& path, std::string& warning);
  static bool save(const std::string& path, const engine::WindowSettings& settings);
};

}  // namespace app
