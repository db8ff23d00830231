#pragma once
// The player's settings, kept apart from the saved progress: settings.json
// in the data folder, one flat JSON object of named values (booleans,
// numbers, strings), e.g.
//   {"window.width": 1280, "volume.music": 0.8, "keys.throttle": "up w", "hud.speed": true}
// Every set writes the file at once (aside, then moved over). A file that
// cannot be read is renamed settings.json.damaged-STAMP, never written to,
// and the game starts on the defaults, saying so. A value of the wrong type
// reads as the caller's default. The run opens the file before its first
// scene; until then (and in tests) the settings are in memory only.
#include <map>
#include <string>

#include "engine/core/Value.h"

namespace engine {
class InputBindings;
}

namespace platform {

class PlayerSettings {
 public:
  struct Opening {
    std::string notice;    // for the player: a damaged file was set aside
    std::string setAside;  // where it went
    std::string error;     // the file cannot be used at all (then the settings stay in memory)
  };
  // Reads `path` (a missing file is no settings yet).
  static Opening open(const std::string& path);
  // Back to in-memory defaults; nothing is written any more.
  static void close();
  static const std::string& path();

  static bool getBool(const std::string& key, bool fallback);
  static void setBool(const std::string& key, bool value);
  static double getNumber(const std::string& key, double fallback);
  static void setNumber(const std::string& key, double value);
  static std::string getString(const std::string& key, const std::string& fallback);
  static void setString(const std::string& key, const std::string& value);
  static bool has(const std::string& key);
  static void remove(const std::string& key);

  // Bindings as "keys.ACTION" ("up w") and "pad.ACTION" ("rt"): reads the
  // saved ones over `bindings`, and writes those of the given actions.
  static void applyBindings(engine::InputBindings& bindings);
  static void saveBindings(const engine::InputBindings& bindings);

 private:
  static bool write();
};

}  // namespace platform
