#include "app/WindowSettingsFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace app {

engine::WindowSettings WindowSettingsFile::load(const std::string& path, std::string& warning) {
  engine::WindowSettings s;
  std::ifstream in(path);
  if (!in) return s;
  try {
    nlohmann::json j = nlohmann::json::parse(in);
    if (!j.is_object()) throw std::runtime_error("expected an object of settings");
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

bool WindowSettingsFile::save(const std::string& path, const engine::WindowSettings& s) {
  nlohmann::json j = {{"width", s.width},           {"height", s.height}, {"x", s.x},
                      {"y", s.y},                   {"fullscreen", s.fullscreen},
                      {"maximized", s.maximized},   {"vsync", s.vsync},   {"frameCap", s.frameCap}};
  // Written aside and moved over, so a crash never leaves half a file.
  std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(2) << '\n';
    if (!out) return false;
  }
  std::error_code ec;
  // Owner-only, like the other files of the data folder.
  std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace app
