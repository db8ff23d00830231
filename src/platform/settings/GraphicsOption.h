#pragma once
// The 3D view's detail as the player chose it (the settings' GRAPHICS row):
// automatic unless changed, kept in the player's settings file under kKey by
// its name.
#include <string>

#include "platform/settings/DisplayControl.h"

namespace platform {

class GraphicsOption {
 public:
  static constexpr const char* kKey = "graphics.detail";

  static const char* name(Graphics graphics);  // "automatic", "full" or "light"
  // False, leaving `out` as it was, for any other name.
  static bool parse(const std::string& name, Graphics& out);

  static Graphics saved();  // automatic when none (or an unknown name) is kept
  static void save(Graphics graphics);
};

}  // namespace platform
