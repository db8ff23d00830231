#pragma once
// Shows or hides a scene object from a button: the close button of a dialog,
// or a back button that hides its own panel before the screen's handler
// runs. With no target it acts on its own object.
#include "engine/scene/Reflection.h"

namespace platform {

class ActiveSwitch : public engine::Component {
  TREKMOOR_REFLECT(ActiveSwitch)
 public:
  engine::GameObject* target = nullptr;

  void Show();
  void Hide();
  void Toggle();

 private:
  engine::GameObject& object() const { return target ? *target : gameObject(); }
};

}  // namespace platform
