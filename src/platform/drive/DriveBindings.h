#pragma once
// The driving actions a player can bind, with their labels and the default
// keys and gamepad controls. Every engine starts with these defaults; the
// settings file puts the player's own over them.
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

namespace engine {
class Engine;
}

namespace platform {

struct DriveAction {
  const char* name;   // the action's name in the bindings and the settings file
  const char* label;  // as the settings and help screens show it
};

struct DriveBindings {
  // throttle, brake, steer_left, steer_right, handbrake, horn, camera, recover, pause
  static const std::vector<DriveAction>& actions();
  static engine::ActionBinding defaults(const std::string& action);
  static void installDefaults(engine::InputBindings& bindings);
  // Every engine starts with the defaults.
  static void attachTo(engine::Engine& e);
  static bool isDriveAction(const std::string& action);
  // The driving action other than `action` that uses the key or control.
  static std::string conflict(const engine::InputBindings& bindings, const std::string& action, engine::Key key);
  static std::string conflict(const engine::InputBindings& bindings, const std::string& action,
                              const engine::PadControl& control);
  // "Up, W" / "RT": how the screens name what an action is bound to.
  static std::string keysText(const engine::ActionBinding& b);
  static std::string padText(const engine::ActionBinding& b);
};

}  // namespace platform
