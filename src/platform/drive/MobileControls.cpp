/*
 * Keeps active only the set of controls whose place in the array equals the current input mode,
 * checked anew at each call.
 */
#include "platform/drive/MobileControls.h"

#include "platform/drive/DriveSettings.h"

TREKMOOR_REGISTER(platform::MobileControls, "MobileControls", t) {
  t.field("touchButtons", &platform::MobileControls::touchButtons_);
  t.field("gyro", &platform::MobileControls::gyro_);
  t.field("steeringWheel", &platform::MobileControls::steeringWheel_);
  t.field("joystick", &platform::MobileControls::joystick_);
}

namespace platform {

void MobileControls::showChosen() {
  // In the order of MobileInputMode.
  engine::GameObject* sets[] = {touchButtons_, gyro_, steeringWheel_, joystick_};
  auto chosen = static_cast<size_t>(mobileInputMode());
  // Calls setActive only on a set whose state differs, and passes over references left unset.
  for (size_t i = 0; i < 4; ++i)
    if (sets[i] && sets[i]->activeSelf() != (i == chosen)) sets[i]->setActive(i == chosen);
}

}  // namespace platform
