#pragma once
// The player's one input layer: keyboard (by default arrows or WASD, space
// for the handbrake), gamepad (left stick steers, right trigger drives, left
// trigger brakes and reverses, X is the handbrake), both through the
// player's bindings (DriveBindings), and the on-screen controls that are
// showing, added together. A run may set a scripted input in their place.
#include <optional>

#include "platform/drive/DriveInput.h"

namespace platform {

struct PlayerInput {
  static DriveInput read();
  static DriveInput keyboard();
  static DriveInput gamepad();
  static DriveInput onScreen();

  // Held until changed or cleared (the scenario runner's "drive").
  static void setScripted(std::optional<DriveInput> input);
  static const std::optional<DriveInput>& scripted();
};

}  // namespace platform
