#include "game/level/HudOptions.h"

#include "game/progress/StoreKeys.h"

namespace game {

namespace {

// The key of a gauge; null for a name that is none of them.
const IntKey* keyOf(const std::string& name) {
  static const std::pair<const char*, const IntKey*> table[] = {
      {"speed", &keys::hudSpeed}, {"checkpoints", &keys::hudCheckpoints}, {"arrow", &keys::hudArrow},
      {"minimap", &keys::hudMinimap}};
  for (const auto& [n, key] : table)
    if (name == n) return key;
  return nullptr;
}

}  // namespace

bool HudOptions::shown(const std::string& name) {
  const IntKey* key = keyOf(name);
  return !key || key->get() != 0;
}

void HudOptions::setShown(const std::string& name, bool shown) {
  if (const IntKey* key = keyOf(name)) key->set(shown ? 1 : 0);
}

}  // namespace game
