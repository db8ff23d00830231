/*
 * Keeps one saved on/off choice per gauge name, both methods checking the name against a fixed
 * list before touching the settings.
 */
#include "game/level/HudOptions.h"

#include <algorithm>
#include <array>

#include "platform/settings/PlayerSettings.h"

namespace game {

namespace {

constexpr std::array<const char*, 4> kGauges = {"speed", "checkpoints", "arrow", "minimap"};

bool isGauge(const std::string& name) {
  return std::any_of(kGauges.begin(), kGauges.end(), [&](const char* g) { return name == g; });
}

}  // namespace

bool HudOptions::shown(const std::string& name) {
  return !isGauge(name) || platform::PlayerSettings::getBool("hud." + name, true);
}

void HudOptions::setShown(const std::string& name, bool shown) {
  // A name outside the list is dropped, so no stray key is written.
  if (isGauge(name)) platform::PlayerSettings::setBool("hud." + name, shown);
}

}  // namespace game
