#pragma once
// Which of the driving HUD's own gauges the player wants (the settings'
// HUD rows): the speedometer, the checkpoint count, the arrow to the next
// checkpoint and the minimap. All on unless turned off; kept in the player's
// settings file (not the progress store) under "hud." + the gauge's name, read when a gameplay
// scene starts. An unknown name is always shown and cannot be turned off.
#include <string>

namespace game {

class HudOptions {
 public:
  // `name`: speed, checkpoints, arrow or minimap.
  static bool shown(const std::string& name);
  static void setShown(const std::string& name, bool shown);
};

}  // namespace game
