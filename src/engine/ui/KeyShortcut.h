#pragma once
// Presses the button on its object when one of its actions goes down (see
// InputBindings): "back" on a screen's Back or Close, "confirm" on its
// default button, "pause" on the driving screen's pause button. The press
// is the button's own click, so it runs exactly what a pointer would. When
// several shortcuts of one action are showing, the one drawn on top wins,
// so a dialog answers before the screen under it. "confirm" defers to a
// focused button.
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"

namespace engine {

class KeyShortcut : public Component {
  TREKMOOR_REFLECT(KeyShortcut)
 public:
  std::vector<std::string> actions;
  bool answers(const std::string& action) const;
};

}  // namespace engine
