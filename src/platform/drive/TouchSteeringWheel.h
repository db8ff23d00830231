#pragma once
// An on-screen steering wheel turned by dragging around its centre. Turned
// `maxAngle` degrees either way it gives full lock; let go, it turns back to
// the middle at `returnSpeed` degrees per second (of real time).
#include "platform/drive/OnScreenControl.h"

namespace platform {

class TouchSteeringWheel : public OnScreenControl {
  TREKMOOR_REFLECT(TouchSteeringWheel)
 public:
  float angle() const { return angle_; }  // degrees, clockwise on screen = right

  void contribute(DriveInput& in) const override;
  void pointerDown(engine::Vec2 p) override;
  void pointerDrag(engine::Vec2 p) override;
  void pointerUp(engine::Vec2 p) override;
  void update() override;

 protected:
  void release() override { dragging_ = false; }

 private:
  float bearing(engine::Vec2 p) const;

  float maxAngle_ = 120;
  float returnSpeed_ = 360;
  float angle_ = 0;
  float lastBearing_ = 0;
  bool dragging_ = false;
};

}  // namespace platform
