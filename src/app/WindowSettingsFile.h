#pragma once
// The window settings the game remembers between runs: size, place, full
// screen, vsync and the frame cap, as "window.*" values of the player's
// settings file. Older data folders kept them in window.json, which is read
// while the settings file has none.
#include <string>

#include "engine/runtime/Window.h"

namespace app {

struct WindowSettingsFile {
  // The settings an older window.json holds, or the defaults when there are
  // none. A file that cannot be read leaves the defaults and says why in `warning`.
  static engine::WindowSettings load(const std::string& path, std::string& warning);

  // From the player's settings (a value out of range keeps the default), or
  // from `legacyPath` (window.json) when they hold no window yet.
  static engine::WindowSettings remembered(const std::string& legacyPath, std::string& warning);
  static void remember(const engine::WindowSettings& settings);
  // "WIDTHxHEIGHT" of --window, at least 320x240.
  static bool parseSize(const std::string& text, int& width, int& height, std::string& error);
};

}  // namespace app
