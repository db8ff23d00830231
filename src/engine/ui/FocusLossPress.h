#pragma once
// Presses the button on its object once when the application loses the
// focus while the button is showing and can be pressed (the driving
// screen's pause button: a player who switches away finds the level paused).
// The press is the button's own click, exactly as a pointer's.
#include "engine/scene/Reflection.h"

namespace engine {

class FocusLossPress : public Component {
  TREKMOOR_REFLECT(FocusLossPress)
 public:
  void onApplicationFocus(bool focused) override;
};

}  // namespace engine
