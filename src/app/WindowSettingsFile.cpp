/*
 * Reads and writes the window's settings and checks each number against a fixed range before it
 * reaches the window. At the start remembered() takes them from the player's settings, or through
 * load() from the older JSON file; after play remember() stores them again. The two readers differ
 * on bad values: load() drops the whole file, remembered() only the value at fault.
 */
#include "app/WindowSettingsFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/settings/PlayerSettings.h"

namespace app {

engine::WindowSettings WindowSettingsFile::load(const std::string& path, std::string& warning) {
  engine::WindowSettings s;
  std::ifstream in(path);
  // A file that cannot be opened, such as one that doesn't exist, gives the defaults with no
  // warning.
  if (!in) return s;
  try {
    nlohmann::json j = nlohmann::json::parse(in);
    if (!j.is_object()) throw std::runtime_error("expected an object of settings");
    // Filled as a copy, so a fault halfway leaves s untouched: width 800 with height 100 returns
    // the default for both.
    engine::WindowSettings read = s;
    auto number = [&](const char* key, int& out, int lo, int hi) {
      if (!j.contains(key)) return;
      int v = j.at(key).get<int>();
      if (v < lo || v > hi) throw std::runtime_error(std::string("\"") + key + "\" is out of range");
      out = v;
    };
    auto flag = [&](const char* key, bool& out) {
      if (j.contains(key)) out = j.at(key).get<bool>();
    };
    number("width", read.width, 320, 16384);
    number("height", read.height, 240, 16384);
    // The lower bound of -1 lets the place be stored as -1, which no real position from 0 up can
    // be confused with.
    number("x", read.x, -1, 65535);
    number("y", read.y, -1, 65535);
    number("frameCap", read.frameCap, 0, 1000);
    flag("fullscreen", read.fullscreen);
    flag("maximized", read.maximized);
    flag("vsync", read.vsync);
    return read;
  } catch (const std::exception& e) {
    warning = path + ": " + e.what() + " (using the default window)";
    return s;
  }
}

engine::WindowSettings WindowSettingsFile::remembered(const std::string& legacyPath, std::string& warning) {
  using platform::PlayerSettings;
  // The width stands for the whole group, since remember() writes all the values together. Once it
  // is there, the older file is no longer read.
  if (!PlayerSettings::has("window.width")) return load(legacyPath, warning);
  engine::WindowSettings s;
  auto number = [&](const char* key, int& out, int lo, int hi) {
    // Compared as a double before the cast, because converting a number too large for an int is
    // undefined. A fraction is cut off: 800.7 becomes 800.
    double v = PlayerSettings::getNumber(std::string("window.") + key, out);
    if (v >= lo && v <= hi) out = static_cast<int>(v);
    else warning = PlayerSettings::path() + ": \"window." + key + "\" is out of range (using the default)";
  };
  number("width", s.width, 320, 16384);
  number("height", s.height, 240, 16384);
  number("x", s.x, -1, 65535);
  number("y", s.y, -1, 65535);
  number("frameCap", s.frameCap, 0, 1000);
  s.fullscreen = PlayerSettings::getBool("window.fullscreen", s.fullscreen);
  s.maximized = PlayerSettings::getBool("window.maximized", s.maximized);
  s.vsync = PlayerSettings::getBool("window.vsync", s.vsync);
  return s;
}

void WindowSettingsFile::remember(const engine::WindowSettings& s) {
  using platform::PlayerSettings;
  PlayerSettings::setNumber("window.width", s.width);
  PlayerSettings::setNumber("window.height", s.height);
  PlayerSettings::setNumber("window.x", s.x);
  PlayerSettings::setNumber("window.y", s.y);
  PlayerSettings::setNumber("window.frameCap", s.frameCap);
  PlayerSettings::setBool("window.fullscreen", s.fullscreen);
  PlayerSettings::setBool("window.maximized", s.maximized);
  PlayerSettings::setBool("window.vsync", s.vsync);
}

bool WindowSettingsFile::parseSize(const std::string& text, int& width, int& height, std::string& error) {
  int w = 0, h = 0;
  char tail = 0;
  // The %c catches trailing text: "800x600" converts two items and passes, "800x600a" converts
  // three and "800" one, and both fail. The caller's width and height are written only on success.
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 320 || h < 240 || w > 16384 || h > 16384) {
    error = "--window takes WIDTHxHEIGHT (at least 320x240), not \"" + text + "\"";
    return false;
  }
  width = w, height = h;
  return true;
}

}  // namespace app
