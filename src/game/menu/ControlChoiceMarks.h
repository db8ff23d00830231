#pragma once
// Marks the on-screen control type the vehicles will use on its button of
// the settings panel, so the player sees what is chosen; the choice is the
// driving package's, so the mark follows it from any screen.
#include <vector>

#include "engine/scene/Reflection.h"

namespace game {

class ControlChoiceMarks : public engine::Component {
  TREKMOOR_REFLECT(ControlChoiceMarks)
 public:
  // One mark per control type, in the driving package's order: buttons, tilt, wheel, joystick.
  std::vector<engine::GameObject*> marks;

  void onEnable() override;
  void update() override;

 private:
  void refresh();
};

}  // namespace game
