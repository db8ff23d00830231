#include "game/level/HudOptions.h"

#include "platform/store/SettingsStore.h"

namespace game {

const std::vector<std::string>& HudOptions::names() {
  static const std::vector<std::string> all{"speed", "checkpoints", "arrow", "minimap"};
  return all;
}

bool HudOptions::shown(const std::string& name) {
  return platform::SettingsStore::getInt("hud." + name, 1) != 0;
}

void HudOptions::setShown(const std::string& name, bool shown) {
  platform::SettingsStore::setInt("hud." + name, shown ? 1 : 0);
}

}  // namespace game
