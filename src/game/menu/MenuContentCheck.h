#pragma once
// The content check of the menu's screens: every reference their components
// hold must be set (a button without its panel fails only when pressed), the
// garage's lists must pair up vehicle by vehicle, each level button needs its
// video button, glow and complete image, and the promotion pictures must
// follow the promoted games of links.json.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

struct MenuContentCheck {
  // Builds every scene of every pack and returns the faults of their screens.
  static std::vector<std::string> check(engine::Engine& e);
};

}  // namespace game
