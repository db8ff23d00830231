/*
 * Turns the pointer's place around the box's centre into an offset inside the unit circle, and
 * adds that to steer and throttle. A press and a drag both go through follow(), so a press away
 * from the centre acts at once. Letting go runs release(), which centres the offset and the knob
 * together.
 */
#include "platform/drive/TouchJoystick.h"

#include <cmath>

#include "engine/ui/UiRect.h"

TREKMOOR_REGISTER(platform::TouchJoystick, "TouchJoystick", t) {
  t.base<platform::OnScreenControl>();
  t.field("radius", &platform::TouchJoystick::radius_);
  t.field("deadZone", &platform::TouchJoystick::deadZone_);
  t.field("knob", &platform::TouchJoystick::knob_);
}

namespace platform {

namespace {
float outsideDeadZone(float v, float dead) {
  if (std::fabs(v) <= dead) return 0;
  // With a dead zone of 0.1, 0.55 gives 0.45 / 0.9 = 0.5 and -1 stays -1, so the value starts from
  // 0 at the edge without a jump.
  return (v - std::copysign(dead, v)) / (1 - dead);
}
}  // namespace

void TouchJoystick::contribute(DriveInput& in) const {
  in.steer += outsideDeadZone(offset_.x, deadZone_);
  in.throttle += outsideDeadZone(offset_.y, deadZone_);
}

void TouchJoystick::follow(engine::Vec2 p) {
  if (!(radius_ > 0)) return;
  engine::Vec2 d = (p - box().center()) * (1 / radius_);
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Shortened along its own direction, so a pull beyond the rim keeps its angle.
  if (len > 1) d = d * (1 / len);
  offset_ = {d.x, -d.y};  // screen y points down; the stick's up drives
  if (knob_) knob_->position = {d.x * radius_, d.y * radius_};
}

void TouchJoystick::pointerDown(engine::Vec2 p) {
  follow(p);
}
void TouchJoystick::pointerDrag(engine::Vec2 p) {
  follow(p);
}
void TouchJoystick::pointerUp(engine::Vec2) {
  release();
}

void TouchJoystick::release() {
  offset_ = {};
  if (knob_) knob_->position = {};
}

}  // namespace platform
