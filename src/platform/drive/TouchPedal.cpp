/*
 * Keeps one held flag from the pointer's events and, while it is set, adds a full-strength input
 * for the chosen action.
 */
#include "platform/drive/TouchPedal.h"

TREKMOOR_REGISTER(platform::TouchPedal, "TouchPedal", t) {
  t.base<platform::OnScreenControl>();
  t.enumField("action", &platform::TouchPedal::action_, {"Accelerate", "Brake", "Left", "Right", "Handbrake"});
  t.readOnly("held", &platform::TouchPedal::held_);
}

namespace platform {

void TouchPedal::contribute(DriveInput& in) const {
  if (!held_) return;
  switch (action_) {
    case Action::Accelerate:
      in.throttle += 1;
      break;
    case Action::Brake:
      // Asks for negative throttle and leaves in.brake alone, as the brake key does, so an
      // accelerator held at the same time cancels it.
      in.throttle -= 1;
      break;
    case Action::Left:
      in.steer -= 1;
      break;
    case Action::Right:
      in.steer += 1;
      break;
    case Action::Handbrake:
      in.handbrake = true;
      break;
  }
}

void TouchPedal::pointerDown(engine::Vec2) {
  held_ = true;
}
void TouchPedal::pointerDrag(engine::Vec2 p) {
  // Sliding off lets go, and a later drag back onto the box holds it again.
  held_ = box().contains(p);
}
void TouchPedal::pointerUp(engine::Vec2) {
  held_ = false;
}

}  // namespace platform
