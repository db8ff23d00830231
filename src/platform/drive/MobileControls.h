#pragma once
// The holder of the four sets of on-screen controls: it shows the set of
// the global input mode (setMobileInputMode) and hides the other three.
#include "engine/scene/Reflection.h"

namespace platform {

class MobileControls : public engine::Component {
  TREKMOOR_REFLECT(MobileControls)
 public:
  void onEnable() override { showChosen(); }
  void update() override { showChosen(); }

 private:
  void showChosen();

  engine::GameObject* touchButtons_ = nullptr;
  engine::GameObject* gyro_ = nullptr;
  engine::GameObject* steeringWheel_ = nullptr;
  engine::GameObject* joystick_ = nullptr;
};

}  // namespace platform
