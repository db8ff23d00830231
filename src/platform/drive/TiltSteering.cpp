/*
 * Keeps one angle that either a drag or the tilt keys move, and adds it to the steering as a share
 * of the full tilt. While a drag is on, update() leaves the angle alone, so the keys cannot fight
 * the pointer. Once the drag ends, the angle eases back from where it was left.
 */
#include "platform/drive/TiltSteering.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/input/Input.h"

TREKMOOR_REGISTER(platform::TiltSteering, "TiltSteering", t) {
  t.base<platform::OnScreenControl>();
  t.field("maxTilt", &platform::TiltSteering::maxTilt_);
  t.field("keySpeed", &platform::TiltSteering::keySpeed_);
  t.field("dragSpan", &platform::TiltSteering::dragSpan_);
  t.readOnly("tilt", &platform::TiltSteering::tilt_);
}

namespace platform {

void TiltSteering::contribute(DriveInput& in) const {
  if (maxTilt_ > 0) in.steer += tilt_ / maxTilt_;
}

void TiltSteering::pointerDown(engine::Vec2 p) {
  dragging_ = true;
  // Sets the drag's zero so that pressing does not move the tilt: at x 500 with 15 of 30 degrees
  // and a span of 300 it is 500 - 150 = 350, and a drag at 500 gives 15 again.
  dragFrom_ = p.x - (dragSpan_ > 0 ? tilt_ / maxTilt_ * dragSpan_ : 0);
}

void TiltSteering::pointerDrag(engine::Vec2 p) {
  if (dragging_ && dragSpan_ > 0) tilt_ = std::clamp((p.x - dragFrom_) / dragSpan_, -1.0f, 1.0f) * maxTilt_;
}

void TiltSteering::pointerUp(engine::Vec2) {
  dragging_ = false;
}

void TiltSteering::update() {
  if (dragging_) return;
  using engine::Input;
  using engine::Key;
  float step = keySpeed_ * engine::Time::unscaledDeltaTime();
  int dir = (Input::getKey(Key::E) ? 1 : 0) - (Input::getKey(Key::Q) ? 1 : 0);
  if (dir != 0)
    tilt_ = std::clamp(tilt_ + static_cast<float>(dir) * step, -maxTilt_, maxTilt_);
  else
    tilt_ = tilt_ > 0 ? std::max(0.0f, tilt_ - step) : std::min(0.0f, tilt_ + step);
}

}  // namespace platform
