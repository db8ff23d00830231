/*
 * Adds up small turns around the box's centre into one angle, and gives it to the steering as a
 * share of the largest angle. A press only notes the bearing, so taking hold of the wheel anywhere
 * does not turn it. While it is not dragged, update() runs the angle back to 0.
 */
#include "platform/drive/TouchSteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"

TREKMOOR_REGISTER(platform::TouchSteeringWheel, "TouchSteeringWheel", t) {
  t.base<platform::OnScreenControl>();
  t.field("maxAngle", &platform::TouchSteeringWheel::maxAngle_);
  t.field("returnSpeed", &platform::TouchSteeringWheel::returnSpeed_);
  t.readOnly("angle", &platform::TouchSteeringWheel::angle_);
}

namespace platform {

float TouchSteeringWheel::bearing(engine::Vec2 p) const {
  engine::Vec2 d = p - box().center();
  return std::atan2(d.y, d.x) * engine::kRadToDeg;  // y points down: clockwise is positive
}

void TouchSteeringWheel::contribute(DriveInput& in) const {
  if (maxAngle_ > 0) in.steer += angle_ / maxAngle_;
}

void TouchSteeringWheel::pointerDown(engine::Vec2 p) {
  dragging_ = true;
  lastBearing_ = bearing(p);
}

void TouchSteeringWheel::pointerDrag(engine::Vec2 p) {
  if (!dragging_) return;
  float b = bearing(p);
  // Takes the shorter way round: from 179 to -179 degrees the difference is -358, which becomes a
  // turn of 2.
  float turn = std::remainder(b - lastBearing_, 360.0f);
  // Kept up to date even with the wheel at its limit, so dragging back turns it at once.
  lastBearing_ = b;
  angle_ = std::clamp(angle_ + turn, -maxAngle_, maxAngle_);
}

void TouchSteeringWheel::pointerUp(engine::Vec2) {
  dragging_ = false;
}

void TouchSteeringWheel::update() {
  if (dragging_) return;
  float back = returnSpeed_ * engine::Time::unscaledDeltaTime();
  angle_ = angle_ > 0 ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
}

}  // namespace platform
