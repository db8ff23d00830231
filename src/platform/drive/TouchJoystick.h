#pragma once
// An on-screen stick: the knob follows the pointer within `radius` UI units
// of the stick's centre; left and right steer, up drives and down brakes or
// reverses. Let go, it springs back to the middle.
#include "platform/drive/OnScreenControl.h"

namespace engine {
class UiRect;
}

namespace platform {

class TouchJoystick : public OnScreenControl {
  TREKMOOR_REFLECT(TouchJoystick)
 public:
  engine::Vec2 offset() const { return offset_; }  // -1..1 each way, y up

  void contribute(DriveInput& in) const override;
  void pointerDown(engine::Vec2 p) override;
  void pointerDrag(engine::Vec2 p) override;
  void pointerUp(engine::Vec2 p) override;

 protected:
  void release() override;

 private:
  void follow(engine::Vec2 p);

  float radius_ = 100;
  float deadZone_ = 0.1f;
  engine::UiRect* knob_ = nullptr;  // moved with the stick, if set
  engine::Vec2 offset_{};
};

}  // namespace platform
