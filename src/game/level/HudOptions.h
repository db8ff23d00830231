#pragma once
// Which of the driving HUD's own gauges the player wants (the settings'
// HUD rows): the speedometer, the checkpoint count, the arrow to the next
// checkpoint and the minimap. All on unless turned off; kept in the saved
// settings under "hud." + the gauge's name, read when a gameplay scene starts.
#include <string>
#include <vector>

namespace game {

class HudOptions {
 public:
  static const std::vector<std::string>& names();  // speed, checkpoints, arrow, minimap
  static bool shown(const std::string& name);
  static void setShown(const std::string& name, bool shown);
};

}  // namespace game
